// The play screen: the strip of rooms, the five-minute bar and its button, the balance kept
// across the background.
#include "scene/gameSceneMc.h"
#include "support/game.h"

using testing_support::Game;

namespace {

double room1X(Game& g) {
  return g.d.clip("game.room1").x();
}

TEST(MainScene, TheStripRestsOnTheSavedRoomAndEasesToTheNext) {
  Game g;
  g.startInHouse(3);
  EXPECT_EQ(room1X(g), -1440);
  for (int k = 2; k <= 4; ++k)
    EXPECT_EQ(g.d.clip("game.room" + std::to_string(k)).x(), -1440 + 720 * (k - 1));
  g.run("swipe right");  // the finger moves right: the daughter's room, to the left
  EXPECT_EQ(g.propInt("game", "p"), 2);
  g.run("tick");
  EXPECT_NEAR(room1X(g), -1440 + 720 / 1.8, 1e-9) << "closes 1/1.8 of the way per tick";
  g.run("tick 40");
  EXPECT_EQ(room1X(g), -720) << "and settles on the target";
  EXPECT_EQ(g.d.clip("game.room4").x(), -720 + 3 * 720);
}

TEST(MainScene, ASwipeAgainstEitherEndStopsTheStripWhereItIs) {
  Game g;
  g.startInHouse(2);
  g.run("swipe right\ntick 2");  // to the garden, still on its way
  double x = room1X(g);
  ASSERT_GT(x, -720);
  ASSERT_LT(x, 0);
  g.run("swipe right\ntick 10");  // nothing further left: the strip stops
  EXPECT_EQ(g.propInt("game", "p"), 1);
  EXPECT_EQ(room1X(g), x);
  g.run("swipe left\ntick 40");
  EXPECT_EQ(room1X(g), -720) << "an accepted swipe starts the easing again";
  g.run("swipe left\nswipe left\ntick 40\nswipe left\ntick 5");
  EXPECT_EQ(g.propInt("game", "p"), 4);
  EXPECT_EQ(room1X(g), -2160);
}

TEST(MainScene, TheProgressBarCountsWholeMinutesAndTheButtonWakesAfterFive) {
  struct Case {
    double secondsSince;  // since startTime when the tick runs
    int frame;            // the bar's frame; 0 = keeps the frame it had
    bool bright;
  };
  const Case cases[] = {{0, 1, false},      {59.999, 1, false}, {60, 0, false},
                        {60.001, 2, false}, {150, 3, false},    {299.999, 5, false},
                        {300, 0, false},    {300.001, 6, true}, {-100, 1, false}};
  for (const Case& c : cases) {
    Game g;
    g.startInHouse(3);
    rt::Clip& bar = g.d.clip("game.progressBar");
    bar.gotoAndStop(4);  // to see which cases keep the frame
    double now = g.d.clock().nowMs();
    g.d.store().set("startTime", now - c.secondsSince * 1000);
    g.run("tick");
    EXPECT_EQ(bar.currentFrame(), c.frame ? c.frame : 4) << c.secondsSince;
    EXPECT_EQ(g.d.clip("game.moveBtn").alpha(), c.bright ? 1 : 0.5) << c.secondsSince;
  }
}

TEST(MainScene, TheVideoButtonIsDimInTheGarden) {
  Game g;
  g.startInHouse(1);
  g.d.store().set("startTime", g.d.clock().nowMs() - 301000);
  g.run("tick\ntap game.moveBtn");
  EXPECT_EQ(g.d.clip("game.moveBtn").alpha(), 0.5);
  EXPECT_TRUE(g.visible("game.barMc")) << "a dim button does nothing";
  g.run("swipe left\ntick");
  EXPECT_EQ(g.d.clip("game.moveBtn").alpha(), 1);
}

TEST(MainScene, TheBalanceAndRoomAreStoredWhenTheAppGoesBehind) {
  Game g;
  g.startInHouse(3);
  auto& main = dynamic_cast<wh::gameSceneMc&>(g.d.clip("game"));
  main.coin = 321;
  g.run("swipe left\nbackground\nrestart");
  EXPECT_EQ(g.one("get coin"), "coin=321");
  EXPECT_EQ(g.one("get room"), "room=4");
}

TEST(MainScene, ComingBackRebuildsTheRoomsUnlessAnOfferIsOpen) {
  Game g;
  g.startInHouse(3);
  rt::Clip* before = &g.d.clip("game.room3.papa");
  g.run("advance 120\nbackground\nforeground");
  EXPECT_NE(&g.d.clip("game.room3.papa"), before) << "rebuilt from the store";
  EXPECT_EQ(g.one("get minit"), "minit=10") << "and the clock advanced";
  // As the video button leaves it: an offer open and the music stopped.
  auto& main = dynamic_cast<wh::gameSceneMc&>(g.d.clip("game"));
  main.mflag = true;
  g.d.clip("bgmc").gotoAndStop(2);
  before = &g.d.clip("game.room3.papa");
  g.run("advance 120\nbackground\nforeground");
  EXPECT_EQ(&g.d.clip("game.room3.papa"), before);
  EXPECT_EQ(g.one("get minit"), "minit=10");
}

TEST(MainScene, TheCoinBarShowsTheLiveBalanceAndTheWeekday) {
  Game g;
  g.startInHouse(3, "set week 6");
  auto& main = dynamic_cast<wh::gameSceneMc&>(g.d.clip("game"));
  main.coin = -7;
  g.run("tick 2");
  EXPECT_EQ(static_cast<rt::TextField&>(g.d.clip("game.barMc.coinTextField")).text(), "-7");
  EXPECT_EQ(g.frameOf("game.barMc.weekSet.WeekMc"), 6);
}

}  // namespace
