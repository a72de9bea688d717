// How fondness shows: the gauge texts, the mark in the room and the level-up notice.
#include "family/fondness.h"
#include "support/game.h"

using testing_support::Game;
using Lines = std::vector<std::string>;

namespace {

TEST(LoveGauge, TextsByLevelAndPoints) {
  struct Case {
    int level, points;
    const char* hp;
    const char* shin;
  };
  // Level 10 is the last with a goal, so 530 points read against 540; level 11 shows dashes and
  // MAX instead. Level 0, below the ladder, still gets a text, counted against 9999.
  for (Case c :
       {Case{1, 0, "0/30", "1"}, Case{10, 530, "530/540", "10"}, Case{11, 0, "---/---", "MAX"},
        Case{0, 40, "40/9999", "0"}, Case{4, 20, "20/180", "4"}}) {
    std::string hp, shin;
    wh::gaugeTexts(c.level, c.points, hp, shin);
    EXPECT_EQ(hp, c.hp) << c.level;
    EXPECT_EQ(shin, c.shin) << c.level;
  }
}

TEST(LoveNotice, ALevelUpOpensTheNoticeWithMusicOffAndTheWindowClosesIt) {
  Game g;
  // A visit gives 10 points: 170 becomes 180, the goal of level 4, so a single tap brings level 5.
  g.startInHouse(3, "set c3love 4\nset c3exp 170");
  // Reading the sounds also clears them. The check for no second jingle relies on this: the first
  // one must be gone from the later listing.
  g.listing("sounds");
  g.run("tap game.room3.papa.catMc");
  EXPECT_EQ(g.frameOf("game.story3Mc"), 2);
  EXPECT_EQ(g.frameOf("bgmc"), 2);
  EXPECT_FALSE(g.visible("game.barMc"));
  Lines sounds = g.listing("sounds");
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "effect jinSE"), sounds.end());
  g.run("tick 30");
  EXPECT_EQ(g.frameOf("game.story3Mc.loveUpWinMc.stMc"), 5) << "the new level's picture";
  // Another level-up while it is open (he is under it: tapped straight): it stays open, once,
  // with no second jingle.
  g.run(
      "set c3exp 170\nset c3love 4\nswipe left\nadvance 100\ntick\nswipe right\ntick\ntapclip "
      "game.room3.papa.catMc");
  // Shows that the second visit did raise the level, so the missing jingle is not for want of a
  // level-up.
  EXPECT_EQ(g.one("get c3love"), "c3love=5");
  EXPECT_EQ(g.frameOf("game.story3Mc"), 2);
  sounds = g.listing("sounds");
  EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "effect jinSE"), sounds.end());
  g.run("tap game.story3Mc.loveUpWinMc.closeBtn");
  EXPECT_EQ(g.frameOf("game.story3Mc"), 1);
  EXPECT_EQ(g.frameOf("bgmc"), 1);
  EXPECT_TRUE(g.visible("game.barMc"));
}

TEST(LoveMark, PlaysOnceWhileFondnessCanGrowAndStaysStillAtTheTop) {
  for (auto [level, plays] : {std::pair{10, true}, {11, false}}) {
    Game g;
    g.startInHouse(3, "set c3love " + std::to_string(level));
    rt::Clip& mark = g.d.clip("game.room3.papa.loveMarkMc");
    EXPECT_EQ(mark.isPlaying() || mark.currentFrame() > 1, plays) << level;
    g.run("tick 40");
    // Forty ticks outlast the run: the mark that played rests on frame 32, the one at level 11 is
    // still on frame 1.
    EXPECT_EQ(mark.currentFrame(), plays ? 32 : 1) << level;
  }
}

}  // namespace
