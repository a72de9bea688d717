// The game killed at random moments of random play: every save opens where it is, passes its
// integrity check and holds whole flushes only (the CI share of the kill campaign).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "journal.h"
#include "kill_campaign.h"

namespace reliability {
namespace {

TEST(KillCampaign, ThirtyKillsLeaveWholeFlushesOnly) {
  KillOptions o;
  o.kills = 30;
  const char* fixed = std::getenv("WH_KILL_SEED");
  o.seed = fixed ? std::strtoull(fixed, nullptr, 10) : std::random_device()();
  o.child = WH_BIN_DIR "/tools/reliability/whiskerhouse-reliability";
  SCOPED_TRACE("WH_KILL_SEED=" + std::to_string(o.seed));
  KillResult r = runKillCampaign(o);
  for (const auto& f : r.faults) ADD_FAILURE() << f;
  EXPECT_EQ(r.kills, 30);
  EXPECT_GT(r.multiKeyFlushes, 0) << "no flush of several keys happened to be cut";
  EXPECT_GT(r.inFlight, 0) << "no kill came inside a flush";
  std::cout << r.summary() << "\n";
}

// The check itself: a save that holds part of a flush, or loses a written one, is caught.
TEST(KillCampaign, TheJournalCheckTellsWholeFlushesFromPartOfOne) {
  using O = JournalEntry::Outcome;
  const rt::ValueMap base{{"coin", rt::Value(500)}};
  const std::vector<JournalEntry> journal = {
      {{{"room", rt::Value(2)}}, O::Written},
      {{{"coin", rt::Value(300)}, {"dai2", rt::Value(true)}}, O::Failed},
      {{{"coin", rt::Value(300)}, {"dai2", rt::Value(true)}, {"minit", rt::Value(7)}}, O::Unknown},
  };
  struct Case {
    const char* what;
    rt::ValueMap found;
    bool ok, held;
  } cases[] = {
      {"the last flush not held", {{"coin", rt::Value(500)}, {"room", rt::Value(2)}}, true, false},
      {"the last flush held",
       {{"coin", rt::Value(300)},
        {"room", rt::Value(2)},
        {"dai2", rt::Value(true)},
        {"minit", rt::Value(7)}},
       true,
       true},
      {"half of the last flush",
       {{"coin", rt::Value(300)}, {"room", rt::Value(2)}, {"minit", rt::Value(7)}},
       false,
       false},
      {"a written flush lost", {{"coin", rt::Value(500)}}, false, false},
      {"the refused flush held",
       {{"coin", rt::Value(300)}, {"room", rt::Value(2)}, {"dai2", rt::Value(true)}},
       false,
       false},
      {"a value nobody wrote",
       {{"coin", rt::Value(500)}, {"room", rt::Value(2)}, {"week", rt::Value(1)}},
       false,
       false},
  };
  for (const Case& c : cases) {
    JournalCheck check = checkAgainstJournal(base, journal, c.found);
    EXPECT_EQ(check.ok, c.ok) << c.what << ": " << check.fault;
    EXPECT_TRUE(check.lastInFlight) << c.what;
    if (c.ok) {
      EXPECT_EQ(check.lastApplied, c.held) << c.what;
    }
  }
}

}  // namespace
}  // namespace reliability
