// The game killed at random moments of random play: every save opens where it is, passes its
// integrity check and holds whole flushes only (the CI share of the kill campaign).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "files.h"
#include "journal.h"
#include "kill_campaign.h"
#include "platform/sqlite_store.h"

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

// The desktop game itself, playing by itself under SDL's offscreen driver, killed at random
// moments of its play.
TEST(KillCampaign, TheDesktopGameKilledTenTimesLeavesWholeFlushesOnly) {
  KillOptions o;
  o.kills = 10;
  o.desktop = WH_BIN_DIR "/src/whiskerhouse";
  if (!std::filesystem::exists(o.desktop)) GTEST_SKIP() << "built without the desktop game";
  o.minDelayMs = 300;  // its start (the window, the splash's art) takes a while
  o.maxDelayMs = 2000;
  o.freshShare = 0.2;
  const char* fixed = std::getenv("WH_KILL_SEED");
  o.seed = fixed ? std::strtoull(fixed, nullptr, 10) : std::random_device()();
  SCOPED_TRACE("WH_KILL_SEED=" + std::to_string(o.seed));
  KillResult r = runKillCampaign(o);
  for (const auto& f : r.faults) ADD_FAILURE() << f;
  EXPECT_EQ(r.kills, 10);
  EXPECT_GT(r.flushes, 0) << "the desktop game flushed nothing: did it play?";
  std::cout << r.summary() << "\n";
}

// What a kill leaves: the files of a save whose last commits are still in its WAL (a copy of
// the files of a connection that is still open, so nothing was checkpointed or deleted).
struct KilledSave {
  ScratchDir dir;
  std::vector<JournalEntry> journal;
  rt::ValueMap promised;
  explicit KilledSave(int copies) {
    using O = JournalEntry::Outcome;
    journal = {{{{"coin", rt::Value(500)}, {"room", rt::Value(2)}}, O::Written},
               {{{"coin", rt::Value(300)}, {"dai2", rt::Value(true)}}, O::Written}};
    platform::SqliteBackend live(dir / "live", {});
    for (const auto& e : journal) {
      EXPECT_TRUE(live.write(e.changes));
      applyChanges(promised, e.changes);
    }
    for (int i = 0; i < copies; ++i) copySaveFiles(dir / "live", dir / std::to_string(i));
  }
  std::string operator/(const std::string& name) const { return dir / name; }
};

TEST(KillCampaign, TheCheckLeavesTheOriginalsAsTheKillLeftThemUntilTheNextStart) {
  KilledSave killed(1);
  const auto left = saveFileBytes(killed / "0");
  ASSERT_EQ(left.size(), 3u) << "save.db, -wal and -shm";
  ASSERT_GT(left[1].second.size(), 0u) << "the commits are in the WAL";
  bool startSawThem = false;
  SaveCheck c = checkKilledSave(killed / "0", killed / "copy", {}, killed.journal,
                                [&](const std::string& dir) {
                                  startSawThem = saveFileBytes(dir) == left;
                                  return gameStart(dir);
                                });
  for (const auto& f : c.faults) ADD_FAILURE() << f;
  EXPECT_TRUE(startSawThem) << "the check touched the save before the game's start read it";
  EXPECT_EQ(firstDifference(killed.promised, c.loaded), "");
}

// A start that loses what its WAL holds (here: one that clears a WAL it finds as litter). The
// check that opened the save read-write first had checkpointed the WAL into the file, so that
// start found everything and the fault stayed hidden; on a copy it shows.
TEST(KillCampaign, AStartThatLosesTheWalIsCaughtWhereTheOldCheckHidIt) {
  KilledSave killed(2);
  NextStart dropsTheWal = [](const std::string& dir) {
    std::filesystem::remove(dir + "/save.db-wal");
    std::filesystem::remove(dir + "/save.db-shm");
    return gameStart(dir);
  };
  SaveCheck now = checkKilledSave(killed / "0", killed / "copy", {}, killed.journal, dropsTheWal);
  EXPECT_FALSE(now.faults.empty()) << "the lost commits went unnoticed";

  // The old order: an integrity check through a read-write connection, then the start.
  ASSERT_EQ(integrityCheck(killed / "1/save.db"), "ok");
  StartFound old = dropsTheWal(killed / "1");
  EXPECT_EQ(firstDifference(killed.promised, old.values), "") << "the old check saw the fault";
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
