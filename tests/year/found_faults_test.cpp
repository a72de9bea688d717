// Faults the simulated year found, each held to the fix it got.
#include "support/game.h"

using testing_support::Game;

namespace {

// The capsule machine shows past the open window's edges. A tap on it during a turn sent the
// window back to "open" mid-turn, and the capsule then asked for the result button that only
// "h1" holds (a game fault in tests, a lost button in play). The window's dim takes a finger
// there, so the test taps the machine straight.
TEST(FoundFaults, TheMachineUnderAnOpenWindowDoesNotRestartTheTurn) {
  Game g;
  g.startInHouse(4, "set coin 100");
  const std::string win = "game.room4.gtWin";
  g.run("tap game.room4.gtMc\ntick 3\npress " + win + ".g1btn\nrelease " + win + ".g1btn");
  ASSERT_EQ(g.d.clip(win).currentLabel(), "h1");
  g.run("tick 10\ntapclip game.room4.gtMc\ntick 60");
  EXPECT_EQ(g.d.clip(win).currentLabel(), "h1");
  EXPECT_TRUE(g.visible(win + ".close2Btn")) << "the result waits to be dismissed";
  EXPECT_EQ(g.propInt("game", "coin"), 80) << "one turn paid";
}

// The room's coin spots show past the open window's edges too. A spot's pay there, then a
// turn, took the price from the balance read when the window opened: the pay was lost. (The
// dim takes a finger there: the test taps the spot straight.)
TEST(FoundFaults, ATurnIsPaidFromTheBalanceAsItIsNow) {
  Game g;
  g.startInHouse(4, "set coin 100");
  const std::string win = "game.room4.gtWin";
  g.run("tap game.room4.gtMc\ntick 3\ntapclip game.room4.spot8Mc.catMc\ntick 3");
  int paid = g.propInt("game", "coin");
  ASSERT_GT(paid, 100) << "the spot paid";
  g.run("press " + win + ".g1btn\nrelease " + win + ".g1btn");
  EXPECT_EQ(g.propInt("game", "coin"), paid - 20);
  EXPECT_EQ(g.one("get coin"), "coin=" + std::to_string(paid - 20));
}

}  // namespace
