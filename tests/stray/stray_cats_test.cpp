// Stray cats at the garden's snack places: the wait, the arrival, the tap and its reaction.
#include "scene/gameSceneMc.h"
#include "support/game.h"

using testing_support::Game;
using Lines = std::vector<std::string>;

namespace {

// A snack out at place N since `ago` seconds before the game starts.
std::string snackOut(int n, int snack, int kind, int wait, int64_t ago) {
  // The times are whole seconds, counted back from the start of the game's clock. The text ends
  // with a line break so that several places, or further set lines, can be joined to it.
  std::string k = std::to_string(n);
  return "set item" + k + "Set " + std::to_string(snack) + "\nset nora" + k + " " +
         std::to_string(kind) + "\nset count" + k + " " + std::to_string(wait) + "\nset nora" + k +
         "time " + std::to_string(1767225600 - ago) + "\n";
}

bool catShown(Game& g, int n) {
  return g.visible("game.room1.nora" + std::to_string(n) + "Mc.catMc");
}

TEST(StrayCats, DueStrictlyAfterTheWaitInWholeSeconds) {
  Game g;
  g.startInHouse(1, snackOut(1, 3, 12, 3600, 0));
  // The clock is 6 s on after the splashes; the wait ends 3600 s after the start time.
  g.run("advance 3594\ntick 2");
  EXPECT_FALSE(catShown(g, 1)) << "exactly 3600 s is not past the wait";
  // The snack's frame is its number plus one, here 3 + 1 = 4, as frame 1 is the empty place.
  EXPECT_EQ(g.frameOf("game.room1.nora1Mc.oyatuMc"), 4) << "the snack shows";
  // One second more makes 3601 s, the first whole second past the wait.
  g.run("advance 1\ntick 2");
  EXPECT_TRUE(catShown(g, 1));
  // The cat's frame is its kind, 12 as stored in nora1.
  EXPECT_EQ(g.frameOf("game.room1.nora1Mc.catMc"), 12);
  EXPECT_EQ(g.frameOf("game.room1.nora1Mc.oyatuMc"), 1) << "eaten";
}

TEST(StrayCats, NoCatComesWhileThePlayerIsElsewhereButTheFlagWaits) {
  Game g;
  g.startInHouse(1, snackOut(2, 14, 17, 7200, 7000));
  // The snack has been out 7000 + 6 s when the player leaves, 194 s short of its wait. The 300 s
  // then pass in another room, so the wait ends out of sight.
  g.run("swipe left\ntick\nadvance 300\ntick 5");
  EXPECT_FALSE(catShown(g, 2));
  EXPECT_TRUE(g.d.clip("game.room1").property("cat2flag")->asBool());
  g.run("swipe right\ntick");
  EXPECT_TRUE(catShown(g, 2));
}

TEST(StrayCats, ATapCountsTheVisitAndPaysOnceThenThePlaceIsEmpty) {
  Game g;
  // Both waits are over before the start, 4000 s against 3600 and 8000 against 7200, so both cats
  // come without moving the clock.
  g.startInHouse(1,
                 snackOut(3, 1, 4, 3600, 4000) + snackOut(4, 20, 23, 7200, 8000) + "set fcat4 2");
  g.run("tick 3");
  ASSERT_TRUE(catShown(g, 3));
  ASSERT_TRUE(catShown(g, 4));
  // Reading the sounds empties the listing, so the later query holds just what the taps caused.
  g.listing("sounds");
  int before = g.propInt("game", "coin");
  // Both taps arrive before a tick, while the cat still shows; the second must neither count nor
  // pay.
  g.run("tap game.room1.nora3Mc.catMc\ntap game.room1.nora3Mc.catMc");
  EXPECT_EQ(g.one("get fcat4"), "fcat4=3");
  EXPECT_EQ(g.propInt("game", "coin"), before + 10);
  EXPECT_EQ(g.listing("sounds"), Lines{"effect cat3SE"});
  for (const char* k : {"nora3", "nora3time", "item3Set"})
    EXPECT_EQ(g.one(std::string("get ") + k), std::string(k) + "=0");
  EXPECT_EQ(g.one("get coin"), "coin=" + std::to_string(before + 10))
      << "the reward is stored with the visit";
  // A second cat tapped clears the first reaction at the next tick.
  g.run("tick\ntap game.room1.nora4Mc.catMc");
  EXPECT_EQ(g.one("get fcat23"), "fcat23=1");
  // Kind 23 pays 20 on top of the 10 for kind 4, hence 30 in all.
  EXPECT_EQ(g.propInt("game", "coin"), before + 30);
  EXPECT_TRUE(catShown(g, 3));
  g.run("tick");
  EXPECT_FALSE(catShown(g, 3));
  EXPECT_TRUE(catShown(g, 4));
}

TEST(StrayCats, AnUntappedCatComesBackAfterARestart) {
  Game g;
  g.startInHouse(1, snackOut(1, 5, 13, 3600, 4000));
  g.run("tick 2");
  ASSERT_TRUE(catShown(g, 1));
  g.run("swipe left\ntick 3");
  EXPECT_TRUE(catShown(g, 1)) << "a visiting cat waits while the player is elsewhere";
  // The restart goes through the same splashes and 23 title frames as startToDecision. The cat was
  // not tapped, so the store still holds its snack and start time, and it falls due again.
  g.run("restart\nadvance 2.5\ntick\nadvance 3.5\ntick\ntick 23\nswipe right\nswipe right\ntick 2");
  EXPECT_TRUE(catShown(g, 1));
  EXPECT_EQ(g.one("get fcat13"), "fcat13=unset") << "its visit was never counted";
}

}  // namespace
