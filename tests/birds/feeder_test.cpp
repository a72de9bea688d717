// The bird feeder and its birds: the seed's wait, the stand's bird, a tap tells a story.
#include "birds/birdVisitMc.h"
#include "scene/gameSceneMc.h"
#include "support/game.h"

using testing_support::Game;

namespace {

// Runs the feeder in room 1 from seed to story, then the shop that supplies it. The store's esa
// holds the kind of seed, dai the stand in use and toriTime the second the wait began; together
// they decide when a bird comes and which one. A tap on the bird opens a story, records its number
// in that bird's ftori list and resets esa and toriTime, after which new seed can start another
// wait.
int64_t startS() {
  return 1767225600;
}

// Starts each test in room 1 with extra store values set beforehand. The bird's clip rests on
// frame 1 when nobody is there and shows bird n on frame n + 1, so bird() subtracts one and 0
// means no bird.
struct Feeder : ::testing::Test {
  Game g;
  void start(const std::string& extra) { g.startInHouse(1, extra); }
  int bird() { return g.frameOf("game.room1.toriMc") - 1; }
  bool bflag() { return g.d.clip("game.room1").property("bflag")->asBool(); }
};

TEST_F(Feeder, TheBirdComesWhenTheSeedsWaitHasPassed) {
  // Seed kind 4 (2700 s) put in when the splashes ended; the game runs 6 s before that.
  start("set esa 4\nset dai 2\nset toriTime " + std::to_string(startS() + 6));
  EXPECT_EQ(bird(), 0);
  EXPECT_EQ(g.frameOf("game.room1.bsetBtn.esaMc"), 4) << "the seed shows";
  g.run("advance 2699\ntick");
  EXPECT_EQ(bird(), 0);
  // The wait is over at exactly 2700 s, unlike the splashes, which need more than their time.
  g.run("advance 1\ntick");
  EXPECT_EQ(bird(), 2) << "stand 2 brings bird 2";
  EXPECT_TRUE(bflag());
  EXPECT_EQ(g.frameOf("game.room1.bsetBtn.esaMc"), 1) << "eaten";
}

TEST_F(Feeder, ABirdThatCameWhileClosedIsThereAtOnceAndTheFeederTakesNoTap) {
  start("set esa 2\nset dai 5\nset toriTime " + std::to_string(startS() - 20000));
  EXPECT_EQ(bird(), 5);
  g.run("tick\ntap game.room1.bsetBtn");
  EXPECT_EQ(g.frameOf("game.ewinMc"), 1) << "no shop while a bird sits there";
}

TEST_F(Feeder, ATapTellsAStoryRecordsItOnceAndEmptiesTheFeeder) {
  start("set esa 3\nset dai 4\nset toriTime 1\nset ftori4 [2]");
  // The scripted draw 0.3 picks story 2. As ftori4 already holds 2, the list must come out
  // unchanged rather than as [2,2].
  g.run("tick\nrandom 0.3\ntap game.room1.toriMc.tori4Mc");  // story 2, already met
  EXPECT_EQ(g.frameOf("game.room1.storyMc"), 5);
  EXPECT_EQ(g.d.clip("game.room1.storyMc").property("stflag")->asInt(), 2);
  EXPECT_EQ(g.one("get ftori4"), "ftori4=[2]");
  // An empty feeder is esa 1, not 0.
  EXPECT_EQ(g.one("get esa"), "esa=1");
  EXPECT_EQ(g.one("get toriTime"), "toriTime=0");
  EXPECT_EQ(bird(), 0) << "birds 2 to 6 leave at once";
  // While the story is open the music clip stands on frame 2 and the bar is hidden; closing the
  // popup must undo both.
  EXPECT_EQ(g.frameOf("bgmc"), 2);
  EXPECT_FALSE(g.visible("game.barMc"));
  g.run("tick 30\ntap game.room1.storyMc.birdStoryPopupMc.closeBtn");
  EXPECT_EQ(g.frameOf("game.room1.storyMc"), 1);
  EXPECT_EQ(g.frameOf("bgmc"), 1);
  EXPECT_TRUE(g.visible("game.barMc"));
}

TEST_F(Feeder, TheFirstBirdStaysBehindItsStoryAndStoriesNeverRepeatInARow) {
  start("set esa 4\nset dai 1\nset toriTime 1");
  g.run("tick\nrandom 0.5\ntap game.room1.toriMc.tori1Mc");
  EXPECT_EQ(bird(), 1) << "bird 1 stays until the popup closes";
  EXPECT_EQ(g.one("get ftori1"), "ftori1=[3]");
  g.run("tick 30\ntap game.room1.storyMc.birdStoryPopupMc.closeBtn");
  EXPECT_EQ(bird(), 0);
  // Seed again; the same draw would repeat story 3, so it draws on.
  g.run("set esa 4\nset toriTime 1");
  // The seed was set in the store without going through the shop, so the test moves the feeder's
  // clip itself.
  g.d.clip("game.room1.bsetBtn").gotoAndStop(2);
  // 0.5 gives story 3, the one told last, so it is thrown away and the second draw, 0.9, gives
  // story 5. With a single value scripted, the redraw would not be under the test's control.
  g.run("tick\nrandom 0.5 0.9\ntap game.room1.toriMc.tori1Mc");
  EXPECT_EQ(g.one("get ftori1"), "ftori1=[3,5]");
}

TEST(Shop, StandsAreBoughtOnceThenChosenAndSeedStartsTheWait) {
  Game g;
  g.startInHouse(1, "set coin 500");
  g.run("tap game.room1.bsetBtn\ntap game.ewinMc.daiBtn");
  EXPECT_EQ(g.d.clip("game.ewinMc").currentLabel(), "dai");
  // Empties the sound list, so the count below covers the purchases and the refused one, not the
  // taps that opened the shop.
  g.listing("sounds");
  g.run("tap game.ewinMc.stand2Mc.g1btn\ntap game.ewinMc.buyWin.yesBtn");
  g.run("tap game.ewinMc.stand3Mc.g1btn\ntap game.ewinMc.buyWin.yesBtn");
  EXPECT_EQ(g.one("get coin"), "coin=0");
  EXPECT_EQ(g.one("get dai2"), "dai2=true");
  EXPECT_EQ(g.one("get dai3"), "dai3=true");
  EXPECT_EQ(g.one("get dai"), "dai=1") << "buying does not change the stand in use";
  // The two stands have used up all 500 coins, so the confirmation window must stay on its first
  // frame and the last sound is the refusal.
  g.run("tap game.ewinMc.stand4Mc.g1btn");
  EXPECT_EQ(g.frameOf("game.ewinMc.buyWin"), 1) << "too few coins";
  std::vector<std::string> s = g.listing("sounds");
  EXPECT_EQ(std::count(s.begin(), s.end(), "effect tyaSE"), 2);
  EXPECT_EQ(s.back(), "effect buSE");
  // g1btn buys a stand and g2btn puts an owned one to use; choosing also closes the shop.
  g.run("tap game.ewinMc.stand3Mc.g2btn");
  EXPECT_EQ(g.one("get dai"), "dai=3");
  EXPECT_EQ(g.frameOf("game.ewinMc"), 1);
  EXPECT_EQ(g.frameOf("game.room1.bsetBtn.daiMc"), 3) << "closing refreshes the feeder";
  // Gives coins to the running game through its own member instead of the store key. The reference
  // cast throws if the clip is of another class, so a wrong scene fails the test at once.
  dynamic_cast<wh::gameSceneMc&>(g.d.clip("game")).coin = 60;
  g.run("tap game.room1.bsetBtn\ntap game.ewinMc.esaBtn");
  EXPECT_EQ(g.d.clip("game.ewinMc").currentLabel(), "esa");
  g.run("press game.ewinMc.seed3Mc.g1btn\nrelease game.ewinMc.seed3Mc.g1btn");
  EXPECT_EQ(g.one("get esa"), "esa=3");
  // Buying seed stamps toriTime with the current second, from which the bird's wait is counted.
  EXPECT_EQ(g.one("get toriTime"), "toriTime=" + std::to_string(g.d.clock().nowS()));
  EXPECT_EQ(g.frameOf("game.ewinMc"), 1);
  g.run("tap game.room1.bsetBtn\ntap game.ewinMc.esaBtn");
  EXPECT_EQ(g.d.clip("game.ewinMc").currentLabel(), "esak") << "seed in the feeder: asks first";
  g.run("tap game.ewinMc.noBtn");
  EXPECT_EQ(g.d.clip("game.ewinMc").currentLabel(), "main");
}

}  // namespace
