// Family members: their hours, the cooldown after a visit, the looks and fondness.
#include "family/familyMemberMc.h"
#include "support/game.h"

using testing_support::Game;
using wh::familyMemberMc;

namespace {

// Checks when family members are home, how many points each level needs, and what a visit to the
// father does. The first two tests compare static functions of familyMemberMc with tables; the
// others drive a whole game through script lines and read back saved keys and clip frames. They
// follow one cycle: a tap adds 10 points to c3exp, he leaves, and he can return after 100 seconds.
// Enough points raise c3love.
TEST(Member, VisitingHoursAtTheirBounds) {
  struct Case {
    int room, week, minit;
    bool home;
  };
  // Most rows sit beside a bound: room 2 in week 1 is home at minit 19 and not at 20. The last two
  // go beyond weeks 1 to 7.
  const Case cases[] = {
      {2, 1, 19, true},   {2, 1, 20, false}, {2, 5, 120, true},  {2, 5, 170, true},
      {2, 5, 171, false}, {2, 6, 29, false}, {2, 6, 30, true},   {2, 7, 39, true},
      {2, 7, 40, false},  {2, 6, 120, true}, {3, 1, 19, true},   {3, 1, 129, false},
      {3, 1, 130, true},  {3, 6, 29, false}, {3, 6, 30, true},   {3, 7, 170, true},
      {3, 7, 171, false}, {4, 2, 49, true},  {4, 2, 50, false},  {4, 2, 80, false},
      {4, 2, 81, true},   {4, 2, 99, true},  {4, 2, 100, false}, {4, 2, 109, false},
      {4, 2, 110, true},  {4, 6, 100, true}, {4, 6, 101, false}, {4, 6, 130, true},
      {2, 8, 5, false},   {3, 0, -3, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(familyMemberMc::isHome(c.room, c.week, c.minit), c.home)
        << "room " << c.room << " week " << c.week << " minit " << c.minit;
}

TEST(Member, PointsNeededByLevel) {
  // The index is the level: 1 needs 30, and 2 to 10 need 60 * (level - 1), so level 10 needs 540.
  const int expected[] = {9999, 30, 60, 120, 180, 240, 300, 360, 420, 480, 540, 9999, 9999};
  for (int level = 0; level <= 12; ++level)
    EXPECT_EQ(familyMemberMc::pointsNeeded(level), expected[level]) << level;
}

// The father, home on a weekday morning (minit 0..19).
struct Father : ::testing::Test {
  Game g;
  const std::string papa = "game.room3.papa";
  void SetUp() override { g.startInHouse(3); }
  bool shown() { return g.visible(papa + ".catMc"); }
  std::string get(const std::string& key) {
    std::string line = g.one("get " + key);
    // "c3exp=10" gives "10"; without an equals sign, npos + 1 wraps to 0 and the whole line comes
    // back.
    return line.substr(line.find('=') + 1);
  }
};

TEST_F(Father, ANewGameStartsTheCooldownAndTheRoomsSetUpShowsHim) {
  EXPECT_TRUE(shown()) << "the room's set-up after his start found 100 s elapsed";
  EXPECT_EQ(get("cat3time"), std::to_string(g.d.clock().nowS() - 100));
  EXPECT_EQ(g.frameOf(papa + ".catMc"), std::stoi(get("c3cat")));
}

TEST_F(Father, AVisitGivesPointsThenHeStaysAwayAHundredSeconds) {
  g.run("tap " + papa + ".catMc");
  EXPECT_EQ(get("c3exp"), "10");
  EXPECT_EQ(g.d.clip(papa + ".catMc.cat").currentLabel(), "on");
  EXPECT_EQ(g.propInt("game.room3", "hito"), 1);
  g.run("tap game.room3.spot2Mc.catMc\ntick");  // the cat goes to a spot: he leaves
  EXPECT_FALSE(shown());
  EXPECT_EQ(g.propInt("game.room3", "hito"), 0);
  // The bound is inclusive: 99 seconds are too few, the hundredth brings him back.
  g.run("advance 99\ntick");
  EXPECT_FALSE(shown());
  g.run("advance 1\ntick");
  EXPECT_TRUE(shown());
}

TEST_F(Father, AwayAndBackWithinTheCooldownHeIsNotThere) {
  g.run("tap " + papa + ".catMc\nswipe left\ntick\nadvance 50\nswipe right\ntick");
  EXPECT_FALSE(shown());
  g.run("advance 50\ntick");
  EXPECT_TRUE(shown());
  EXPECT_EQ(g.d.clip(papa + ".catMc.cat").currentLabel(), "off");
}

TEST_F(Father, TwoLooksInARowAreNeverTheSame) {
  std::string last = get("c3cat");
  for (int i = 0; i < 40; ++i) {
    // Straight to him: a level-up's notice, left open, covers the room.
    g.run("tapclip " + papa + ".catMc\nswipe left\nadvance 100\ntick\nswipe right\ntick");
    ASSERT_TRUE(shown()) << i;
    std::string look = get("c3cat");
    EXPECT_NE(look, last) << i;
    EXPECT_EQ(g.frameOf(papa + ".catMc"), std::stoi(look)) << "shown at the next appearance";
    last = look;
  }
}

TEST(MemberFondness, LevelTenToElevenOpensTheNoticeAndElevenIsTheTop) {
  Game g;
  // One visit short of the top: 530 + 10 meets the 540 that level 10 needs.
  g.startInHouse(3, "set c3love 10\nset c3exp 530");
  const std::string papa = "game.room3.papa";
  g.run("tap " + papa + ".catMc");
  EXPECT_EQ(g.one("get c3love"), "c3love=11");
  EXPECT_EQ(g.one("get c3exp"), "c3exp=0");
  EXPECT_EQ(g.frameOf("game.story3Mc"), 2);
  // Back to frame 1, so the next tap can reach him and a reopened notice would show below.
  g.d.clip("game.story3Mc").gotoAndStop(1);
  g.run("swipe left\nadvance 100\ntick\nswipe right\ntick\ntap " + papa + ".catMc");
  EXPECT_EQ(g.one("get c3love"), "c3love=11");
  EXPECT_EQ(g.one("get c3exp"), "c3exp=0") << "no points past the top";
  EXPECT_EQ(g.frameOf("game.story3Mc"), 1);
  EXPECT_EQ(g.one("get cat3time"), "cat3time=" + std::to_string(g.d.clock().nowS()));
}

TEST(MemberFondness, ANewGameNeedsTwoHundredSeventyThreeVisitsToTheTop) {
  Game g;
  g.startInHouse(3);
  const std::string papa = "game.room3.papa";
  int visits = 0;
  // The cap of 400 makes a top that is never reached fail the count instead of looping forever.
  while (g.one("get c3love") != "c3love=11" && visits < 400) {
    // Straight to him: a level-up's notice, left open, covers the room.
    g.run("tapclip " + papa + ".catMc\nswipe left\nadvance 100\ntick\nswipe right\ntick");
    ++visits;
  }
  // Levels 1 to 10 need 30 + 60 + 120 + ... + 540 = 2730 points, at 10 a visit.
  EXPECT_EQ(visits, 273);
}

}  // namespace
