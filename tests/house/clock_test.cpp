// The house's clock: whole units of 12 s, days of 181 values, weeks of 7 days.
#include <gtest/gtest.h>

#include "house/gameClock.h"
#include "runtime/platform.h"

namespace {

// One row of the table: the stored state, the seconds that pass, and the state expected after a
// single update. `nowtime` serves only as a flag here, since any nonzero value is stored as t0.
struct ClockCase {
  const char* name;
  int nowtime, minit, week;  // before; nowtime 0 = never run
  int64_t elapsed;
  int minitAfter, weekAfter;
};

TEST(Clock, UpdatesAsTheTableSays) {
  const int64_t t0 = 1767225600;
  // Working one row: from 170, 150 s add 12 whole units and give 182, which is over 180, so 180
  // comes off, leaving 2, and the week steps on. Three days are 21600 units; 119 rollovers take
  // off 21420 and leave 180, and 119 is 17 times 7, so the week stays 4.
  const ClockCase cases[] = {
      {"first update only starts the clock", 0, 0, 1, 500, 0, 1},
      {"11 s are lost", 1, 30, 2, 11, 30, 2},
      {"12 s are one unit", 1, 30, 2, 12, 31, 2},
      {"over 180 rolls the day", 1, 170, 3, 150, 2, 4},
      {"week 7 rolls to 1", 1, 170, 7, 150, 2, 1},
      {"180 is still today", 1, 175, 5, 60, 180, 5},
      {"three days away: 119 rollovers, 17 whole weeks", 1, 0, 4, 3 * 86400, 180, 4},
      {"a clock set back goes below 0", 1, 1, 3, -36, -2, 3},
      {"week 0 becomes 1 at the first rollover", 1, 180, 0, 12, 1, 1},
  };
  for (const ClockCase& c : cases) {
    rt::MemoryBackend backend;
    rt::SaveStore store("t", backend);
    if (c.nowtime) store.set("nowtime", static_cast<int32_t>(t0));
    store.set("minit", c.minit);
    store.set("week", c.week);
    wh::clockUpdate(store, t0 + c.elapsed);
    EXPECT_EQ(store.getInt("minit"), c.minitAfter) << c.name;
    EXPECT_EQ(store.getInt("week"), c.weekAfter) << c.name;
    EXPECT_EQ(store.getInt("nowtime"), t0 + c.elapsed) << c.name;
    EXPECT_FALSE(store.hasPendingChanges()) << "written: " << c.name;
  }
}

// The update counts whole days at once; it must agree with rolling over one day at a time.
TEST(Clock, CountingDaysAtOnceMatchesTheDayByDayRule) {
  rt::SeededRandom r(42);
  for (int i = 0; i < 2000; ++i) {
    int minit = static_cast<int>(r.random() * 400) - 100;
    int week = static_cast<int>(r.random() * 12) - 2;
    int64_t elapsed = static_cast<int64_t>(r.random() * 40 * 86400);
    int64_t m = minit + elapsed / 12, w = week;
    // The plain rule as reference. A rollover takes off 180, not 181, so it lands on 1 to 180 and
    // 0 is met only before the first one.
    while (m > 180) {
      m -= 180;
      if (++w > 7) w = 1;
    }
    rt::MemoryBackend backend;
    rt::SaveStore store("t", backend);
    // Must not be 0, or the update would only start the clock and count nothing.
    store.set("nowtime", 1000);
    store.set("minit", minit);
    store.set("week", week);
    wh::clockUpdate(store, 1000 + elapsed);
    ASSERT_EQ(store.getInt("minit"), m) << minit << " " << week << " " << elapsed;
    ASSERT_EQ(store.getInt("week"), w) << minit << " " << week << " " << elapsed;
  }
}

}  // namespace
