// Frame pacing: 60 ticks a second while anything moves, one every 100 ms once the stage has
// held still, and the full rate back at the first input or the first change.
#include "host/pacing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using host::Pacing;

// A host's loop on a simulated clock, as the shells run it: sleep until the next tick is due
// or an input comes, run the ticks that are due (one a look), tell the pacing what each one
// changed. Returns when each tick ran.
std::vector<double> run(Pacing& p, double untilMs, const std::function<bool(double)>& changes,
                        std::vector<double> inputs = {}) {
  std::vector<double> ticks;
  double now = 0;
  p.restart(now);
  size_t in = 0;
  while (now < untilMs) {
    double due = now + p.untilDueMs(now);
    if (in < inputs.size() && inputs[in] < due) {
      now = inputs[in++];
      p.wake(now);
      continue;
    }
    now = due;
    if (p.due(now, 4) == 0) continue;
    ticks.push_back(now);
    p.ticked(changes(now));
  }
  return ticks;
}

int ticksBetween(const std::vector<double>& ticks, double from, double to) {
  int n = 0;
  for (double t : ticks) n += t >= from && t < to;
  return n;
}

TEST(Pacing, AStillStageTicksTenTimesASecondAfterATenthOfASecondOfStillness) {
  Pacing p;
  // Something moves for the first half second, then nothing.
  auto ticks = run(p, 3000, [](double t) { return t < 490; });
  EXPECT_EQ(ticksBetween(ticks, 0, 490), 30) << "the full rate while the stage changes";
  // The last change, then kStillTicks still ticks at the full rate before the sleep.
  double lastChange = 29 * Pacing::kTickMs;
  double firstSlow = lastChange + Pacing::kStillTicks * Pacing::kTickMs;
  EXPECT_EQ(ticksBetween(ticks, 490, firstSlow + 1), Pacing::kStillTicks);
  EXPECT_EQ(ticksBetween(ticks, 1000, 3000), 20);
  for (size_t i = 1; i < ticks.size(); ++i) {
    if (ticks[i - 1] < firstSlow + 1) continue;
    EXPECT_NEAR(ticks[i] - ticks[i - 1], Pacing::kStillTickMs, 1e-6) << "tick " << i;
  }
  EXPECT_TRUE(p.asleep());
}

TEST(Pacing, TheFirstInputOrChangeBringsTheFullRateBack) {
  struct Case {
    const char* what;
    std::vector<double> inputs;
    double changeAt;       // the first tick at or after this changes the stage again
    double firstFastTick;  // the tick the full rate starts from
  };
  // Asleep from about 600 ms on, its ticks fall on 1600, 1700, …, 1900 ms give or take the
  // grid; the cases use moments between them.
  const Case cases[] = {
      {"a finger while asleep ticks at once", {1555}, 1e9, 1555},
      {"a clip that starts to play", {}, 1550, -1},
  };
  for (const Case& c : cases) {
    Pacing p;
    auto ticks = run(
        p, 2500, [&](double t) { return t < 100 || t >= c.changeAt; }, c.inputs);
    double first = c.firstFastTick;
    if (first < 0) {  // the first tick that saw the change
      for (double t : ticks)
        if (t >= c.changeAt) {
          first = t;
          break;
        }
    }
    ASSERT_GT(ticksBetween(ticks, first, first + 1e-6), 0) << c.what;
    EXPECT_LE(ticksBetween(ticks, first - 150, first), 2) << c.what << ": asleep before";
    // From the first fast tick on, the full rate for kStillTicks ticks at least.
    size_t at = 0;
    while (ticks[at] < first) ++at;
    for (int k = 1; k < Pacing::kStillTicks; ++k)
      EXPECT_NEAR(ticks[at + k] - ticks[at + k - 1], Pacing::kTickMs, 1e-6) << c.what << " " << k;
  }
}

TEST(Pacing, AsleepOneTickAWakeAndAnInputWhileAwakeKeepsTheBeat) {
  Pacing p;
  p.restart(0);
  for (int i = 0; i < Pacing::kStillTicks; ++i) {
    ASSERT_EQ(p.due(i * Pacing::kTickMs + 0.01, 4), 1);
    p.ticked(false);
  }
  ASSERT_TRUE(p.asleep());
  // A timer that fires a second late: one tick, then the next a still step on.
  EXPECT_EQ(p.due(1100, 4), 1);
  EXPECT_NEAR(p.untilDueMs(1100), Pacing::kStillTickMs, 1e-6);

  // Awake, an input does not move the next tick: 60 ticks a second stay 60.
  Pacing q;
  q.restart(0);
  ASSERT_EQ(q.due(0, 4), 1);
  q.ticked(true);
  q.wake(5);
  EXPECT_NEAR(q.untilDueMs(5), Pacing::kTickMs - 5, 1e-6);
  EXPECT_FALSE(q.asleep());
}

}  // namespace
