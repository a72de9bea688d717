// The fondness a visit shows in the room: the gauge by the member and the visit's "+10".
#include "family/fondness.h"
#include "family/loveMeterMc.h"
#include "support/game.h"
#include "widgets/payPopMc.h"

using testing_support::Game;

namespace {

TEST(LoveMeter, TenthsByLevelAndPointsAsTheAlbumCountsThem) {
  struct Case {
    int level, points, tenths;
  };
  // Tenths round down: 20 of 30 points is 6.67 and gives 6, and 539 of 540 gives 9, not a full
  // bar. Points below zero give 0, and points past the goal stop at 10.
  for (Case c : {Case{1, 0, 0}, Case{1, 20, 6}, Case{3, 40, 3}, Case{10, 539, 9}, Case{11, 0, 10},
                 Case{0, 40, 0}, Case{4, -5, 0}, Case{2, 99999, 10}})
    EXPECT_EQ(wh::gaugeTenths(c.level, c.points), c.tenths) << c.level << " " << c.points;
}

// The father, home on a weekday morning, fondness set by the case.
struct Visit : ::testing::Test {
  Game g;
  const std::string papa = "game.room3.papa";
  void start(int level, int points) {
    g.startInHouse(3,
                   "set c3love " + std::to_string(level) + "\nset c3exp " + std::to_string(points));
  }
  rt::Clip& meter() { return g.d.clip(papa + ".catMc.meterMc"); }
  std::string level() { return static_cast<rt::TextField&>(meter().child("lvText")).text(); }
  // The cast to a reference throws if the clip is of another class, so a wrong clip fails the test
  // here.
  wh::payPopMc& pop() { return dynamic_cast<wh::payPopMc&>(g.d.clip(papa + ".catMc.cat.popMc")); }
};

TEST_F(Visit, TheBarGrowsToItsNewLengthOverAFewFramesThenTheRoomIsStill) {
  // The meter's frame is the tenths plus one: 40 points at level 3 are 3 tenths, frame 4, and the
  // visit's 10 more make 4 tenths, frame 5.
  start(3, 40);
  EXPECT_EQ(meter().currentFrame(), 4);
  EXPECT_EQ(level(), "3");
  g.run("tap " + papa + ".catMc");
  EXPECT_EQ(pop().amount(), 10);
  EXPECT_TRUE(pop().isPlaying());
  EXPECT_TRUE(g.d.clip(papa + ".catMc.cat.expMc").isPlaying()) << "the heart burst";
  EXPECT_EQ(meter().currentFrame(), 4) << "not yet: the bar eases";
  g.run("tick");
  EXPECT_EQ(meter().currentFrame(), 5);
  g.run("tick 40");
  EXPECT_EQ(meter().currentFrame(), 5);
  EXPECT_EQ(pop().currentFrame(), 1);
  EXPECT_FALSE(pop().isPlaying());
  EXPECT_EQ(g.d.clip(papa + ".catMc.cat.expMc").currentFrame(), 1);
  EXPECT_FALSE(g.d.clip(papa + ".catMc.cat.expMc").isPlaying());
}

TEST_F(Visit, ALevelUpStartsTheBarAfreshUnderTheNewLevel) {
  // 20 of 30 points stand on frame 7. The visit's 10 reach the goal, and the bar drops to frame 1
  // with no tick in between, unlike growth within a level.
  start(1, 20);
  EXPECT_EQ(meter().currentFrame(), 7);
  g.run("tap " + papa + ".catMc");
  EXPECT_EQ(level(), "2");
  EXPECT_EQ(meter().currentFrame(), 1);
  EXPECT_EQ(pop().amount(), 10);
}

TEST_F(Visit, AtTheTopTheBarIsFullAndAVisitAddsNoPoints) {
  start(11, 0);
  EXPECT_EQ(level(), "MAX");
  // Level 11 counts as ten tenths even with 0 points, hence frame 11.
  EXPECT_EQ(meter().currentFrame(), 11);
  g.run("tap " + papa + ".catMc");
  EXPECT_EQ(pop().amount(), 0) << "no \"+10\" for points not given";
  EXPECT_FALSE(pop().isPlaying());
  EXPECT_EQ(meter().currentFrame(), 11);
}

}  // namespace
