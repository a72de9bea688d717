// Timed coin spots and play spots.
#include "scene/gameSceneMc.h"
#include "spots/timedSpotMc.h"
#include "support/game.h"

using testing_support::Game;
using Lines = std::vector<std::string>;

namespace {

// Reads the balance the play screen holds, not the stored one.
int coin(Game& g) {
  return g.propInt("game", "coin");
}

// A new game stores each spot's time as 300 s before now. That is exactly the length of a rest, so
// the first tap pays without a wait.
TEST(TimedSpot, ANewGameSpotIsReadyAtOnce) {
  Game g;
  g.startInHouse(3);
  const int64_t now = g.d.clock().nowS();
  for (int k : {2, 3, 9}) {
    std::string spot = "game.room3.spot" + std::to_string(k) + "Mc";
    EXPECT_EQ(g.one("get item" + std::to_string(k) + "time"),
              "item" + std::to_string(k) + "time=" + std::to_string(now - 300));
    EXPECT_TRUE(g.visible(spot + ".itemMc"));
    EXPECT_TRUE(g.d.clip(spot).property("flag")->asBool());
  }
}

TEST(TimedSpot, EverySpotPaysItsCoinsAndPlaysItsSoundOncePerTap) {
  // One timed spot: key gives both the clip's name and its stored time, so key 3 is spot3Mc and
  // item3time. A null sound means the tap must play none.
  struct Row {
    int room, key, coins;
    const char* sound;
  };
  const Row rows[] = {{2, 1, 2, nullptr},   {2, 4, 2, "boxSE"},   {2, 5, 2, "keriSE"},
                      {2, 6, 2, "cat2SE"},  {2, 10, 2, "keriSE"}, {3, 2, 2, "cat5SE"},
                      {3, 3, 4, "swingSE"}, {3, 9, 4, "hyuSE"},   {4, 7, 2, "nabeSE"},
                      {4, 8, 3, "kusyaSE"}, {4, 11, 3, "keriSE"}, {4, 12, 2, "keriSE"}};
  // Each row gets its own game, so the spot is ready and no earlier tap has moved the cat or
  // changed the balance.
  for (const Row& r : rows) {
    Game g;
    g.startInHouse(r.room);
    g.listing("sounds");
    std::string tap =
        "tap game.room" + std::to_string(r.room) + ".spot" + std::to_string(r.key) + "Mc.catMc";
    int before = coin(g);
    // The second tap comes before the spot has ticked and the third after it, so both the tap
    // itself and the tick must leave the spot closed to further taps. Room 3's spot3Mc has to add
    // 4 coins here, not 8 or 12.
    g.run(tap + "\n" + tap + "\ntick\n" + tap);
    EXPECT_EQ(coin(g), before + r.coins) << "item" << r.key << "time";
    EXPECT_EQ(g.listing("sounds"), r.sound ? Lines{std::string("effect ") + r.sound} : Lines{})
        << "item" << r.key << "time";
    EXPECT_EQ(g.one("get item" + std::to_string(r.key) + "time"),
              "item" + std::to_string(r.key) + "time=" + std::to_string(g.d.clock().nowS()));
  }
}

// After a tap the spot goes through two states before it is ready: itemMc stays visible, labelled
// on, while the cat plays there, and restMc takes its place once the cat has gone elsewhere. The
// 300 s run from the tap, not from the moment the cat leaves.
TEST(TimedSpot, RestsThreeHundredSecondsFromTheTap) {
  Game g;
  g.startInHouse(3);
  const std::string spot = "game.room3.spot2Mc";
  g.run("tap " + spot + ".catMc\ntick");
  EXPECT_EQ(g.d.clip(spot + ".itemMc").currentLabel(), "on") << "the cat plays there";
  EXPECT_FALSE(g.visible(spot + ".restMc"));
  g.run("tap game.room3.cat2.catMc\ntick");  // the cat moves on: the spot rests
  EXPECT_FALSE(g.visible(spot + ".itemMc"));
  EXPECT_TRUE(g.visible(spot + ".restMc")) << "the toy stays in the room while it rests";
  // 299 s and then one more pin the limit from both sides: the spot is ready when the elapsed time
  // equals 300, not only when it passes it.
  g.run("advance 299\ntick");
  EXPECT_FALSE(g.visible(spot + ".itemMc"));
  g.run("advance 1\ntick");
  EXPECT_TRUE(g.visible(spot + ".itemMc")) << "ready again exactly 300 s after the tap";
  EXPECT_FALSE(g.visible(spot + ".restMc"));
  int before = coin(g);
  g.run("tap " + spot + ".catMc");
  EXPECT_EQ(coin(g), before + 2);
}

TEST(TimedSpot, TheRewardWrittenFromOutsideMakesItReady) {
  Game g;
  g.startInHouse(3);
  const std::string a = "game.room3.spot2Mc", b = "game.room3.spot3Mc";
  // The tap on b takes the cat from a, which lets go at the tick. This gives one resting and one
  // playing spot to write the same ready time to.
  g.run("tap " + a + ".catMc\ntap " + b + ".catMc\ntick");  // a rests, b has the cat
  ASSERT_FALSE(g.visible(a + ".itemMc"));
  const int64_t ready = g.d.clock().nowS() - 300;
  g.run("set item2time " + std::to_string(ready) + "\nset item3time " + std::to_string(ready) +
        "\ntick");
  EXPECT_TRUE(g.visible(a + ".itemMc")) << "a resting spot is ready at the next tick";
  EXPECT_EQ(g.d.clip(b + ".itemMc").currentLabel(), "on") << "a playing spot keeps the cat";
  // The tap on cat1 only tells b to let go, and b does so at its next tick. Until then the ready
  // time already stored for it has no visible effect.
  g.run("tap game.room3.cat1.catMc\ntick\ntick");
  EXPECT_TRUE(g.visible(b + ".itemMc"));
  EXPECT_EQ(g.d.clip(b + ".itemMc").currentLabel(), "off") << "and is ready once it let go";
}

// Leaving the room ends the play but not the rest: on the return the spot is neither playing nor
// ready, and it needs the full 300 s.
TEST(TimedSpot, LeavingTheRoomLetsTheCatGo) {
  Game g;
  g.startInHouse(3);
  const std::string spot = "game.room3.spot9Mc";
  g.run("tap " + spot + ".catMc\nswipe left\ntick");
  EXPECT_FALSE(g.visible(spot + ".itemMc"));
  g.run("swipe right\ntick");
  EXPECT_FALSE(g.visible(spot + ".itemMc")) << "still resting";
  g.run("advance 300\ntick");
  EXPECT_TRUE(g.visible(spot + ".itemMc"));
}

TEST(PlaySpot, TakingAndLettingGo) {
  Game g;
  g.startInHouse(4);
  g.listing("sounds");
  const std::string room = "game.room4";
  // Wherever the set-up put the cat, the tapped spot takes it with its sound.
  for (auto [spot, flag, sound] :
       {std::tuple{"cat1", "itme5", "effect rollSE"}, std::tuple{"cat2", "itme6", "effect mizuSE"},
        std::tuple{"cat3", "itme7", ""}}) {
    g.run(std::string("tap ") + room + "." + spot + ".catMc");
    EXPECT_EQ(g.propInt(room, flag), 1) << spot;
    EXPECT_EQ(g.d.clip(room + "." + spot + ".itemMc").currentLabel(), "on") << spot;
    EXPECT_EQ(g.listing("sounds"), *sound ? Lines{sound} : Lines{}) << spot;
    g.run(std::string("tap ") + room + "." + spot + ".catMc");  // taken: no second tap
    EXPECT_EQ(g.listing("sounds"), Lines{}) << spot;
    // At this tick the spot tapped before lets go. When cat2 is tapped, cat1's itme5 turns from 1
    // to 2, and the tick brings it to 0. That is why only cat3, tapped last, still has the cat
    // after the loop.
    g.run("tick");
  }
  EXPECT_EQ(g.propInt(room, "itme5"), 0);
  EXPECT_EQ(g.propInt(room, "itme6"), 0);
}

TEST(PlaySpot, TheRoomsSetUpPlacesTheCatSilently) {
  Game g;
  g.startInHouse(3);
  g.listing("sounds");
  // A draw of 0.0 makes a room's set-up choose its first play spot. One is queued ahead of each
  // swipe, so the return to room 3 does not depend on the seed.
  g.run("random 0.0\nswipe left\nrandom 0.0\nswipe right");  // back to the father: cat1
  EXPECT_EQ(g.listing("sounds"), Lines{});
  EXPECT_EQ(g.d.clip("game.room3.cat1.itemMc").currentLabel(), "on");
  // Here cat1's flag is itme4, whereas in rooms 2 and 4 it is itme5.
  EXPECT_EQ(g.propInt("game.room3", "itme4"), 1);
}

}  // namespace
