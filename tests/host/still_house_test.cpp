// A host that lets the still house sleep (host::Pacing: one tick every 100 ms) keeps the
// house's timed events at the same wall-clock moments, within one still tick, as a host that
// ticks 60 times a second: a resting spot's toy coming back, a stray cat arriving at its
// snack, the five-minute bar counting its minutes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/pacing.h"
#include "support/game.h"

using testing_support::Game;

namespace {

struct Moments {
  double spotReady = NAN;           // game.room2.spot4Mc's toy shows again
  double strayCame = NAN;           // a stray cat at the garden's first place
  double bar[3] = {NAN, NAN, NAN};  // the bar reaches its frames 2, 3 and 4
  long ticks = 0;
};

// The same house each time: the garden on screen, a snack out whose cat is due at
// `startMs` + 61 s, spot 4 (room 2) resting until `startMs` + 40 s, the bar's wait started
// 50 s before `startMs`. The host's loop runs on the driver's manual clock, sleeping as the
// pacing says; `sleeps` false is the 60 Hz host (every tick counts as a change).
Moments play(bool sleeps) {
  Game g;
  g.startInHouse(1,
                 "set item1Set 3\nset nora1 12\nset count1 61\nset nora1time 1767225606\n"
                 "set item4time " +
                     std::to_string(1767225606 - 300 + 40) + "\n");
  rt::Stage& stage = g.d.stage();
  rt::ManualClock& clock = g.d.clock();
  const double startMs = 1767225606000.0;
  EXPECT_LE(clock.nowMs(), startMs) << "the house is up before the events' clock starts";
  clock.setMs(startMs);
  g.d.store().set("startTime", startMs - 50000);
  stage.clearChanged();

  Moments m;
  host::Pacing pacing;
  pacing.restart(startMs);
  for (double now = startMs; now < startMs + 140000;) {
    now += pacing.untilDueMs(now);
    clock.setMs(now);
    for (int n = pacing.due(now, 4); n > 0; --n) {
      stage.tick();
      ++m.ticks;
      bool changed = stage.changed();
      stage.clearChanged();  // as a host's drawing does
      pacing.ticked(changed || !sleeps);
    }
    double at = now - startMs;
    if (std::isnan(m.spotReady) && g.visible("game.room2.spot4Mc.itemMc")) m.spotReady = at;
    if (std::isnan(m.strayCame) && g.visible("game.room1.nora1Mc.catMc")) m.strayCame = at;
    int frame = g.frameOf("game.progressBar");
    for (int k = 0; k < 3; ++k)
      if (std::isnan(m.bar[k]) && frame >= k + 2) m.bar[k] = at;
  }
  return m;
}

TEST(StillHouse, TimedEventsKeepTheirWallClockMomentsWhileTheHostSleeps) {
  Moments fast = play(false), slow = play(true);
  struct Event {
    const char* what;
    double due;  // ms after the start
    double fast, slow;
  };
  const Event events[] = {
      {"the spot is ready", 40000, fast.spotReady, slow.spotReady},
      {"the stray cat comes", 62000, fast.strayCame, slow.strayCame},
      {"the bar's second minute", 10000, fast.bar[0], slow.bar[0]},
      {"the bar's third minute", 70000, fast.bar[1], slow.bar[1]},
      {"the bar's fourth minute", 130000, fast.bar[2], slow.bar[2]},
  };
  for (const Event& e : events) {
    ASSERT_FALSE(std::isnan(e.fast)) << e.what;
    ASSERT_FALSE(std::isnan(e.slow)) << e.what << " never happened while sleeping";
    EXPECT_GE(e.fast, e.due) << e.what;
    EXPECT_LE(e.fast, e.due + host::Pacing::kTickMs + 1) << e.what;
    EXPECT_GE(e.slow, e.fast) << e.what;
    EXPECT_LE(e.slow - e.fast, host::Pacing::kStillTickMs) << e.what;
  }
  // It did sleep: the still house ticked about ten times a second, not sixty.
  EXPECT_GT(fast.ticks, 8000);
  EXPECT_LT(slow.ticks, fast.ticks / 4) << slow.ticks << " ticks";
}

}  // namespace
