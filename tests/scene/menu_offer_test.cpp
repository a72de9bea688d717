// The game menu and the rewarded-video offer.
#include "scene/gameSceneMc.h"
#include "support/game.h"

using testing_support::Game;
using Lines = std::vector<std::string>;

namespace {

// The cast to a reference throws std::bad_cast when the clip at game has another class, so a wrong
// scene ends the test at once.
wh::gameSceneMc& mainOf(Game& g) {
  return dynamic_cast<wh::gameSceneMc&>(g.d.clip("game"));
}

TEST(Menu, EveryWayOutWritesTheBalanceAndTheRoomFirst) {
  for (auto [button, label] : {std::pair{"albumBtn", "album"},
                               {"catAlbumBtn", "catAlbum"},
                               {"setupBtn", "setup"},
                               {"toriBtn", "toriAlbum"},
                               {"backBtn", "game"}}) {
    Game g;
    g.startInHouse(3);
    // Set in the field and not in the store, so the stored 777 read below can come only from a
    // write made on the way out.
    mainOf(g).coin = 777;
    // From room 3 the swipe would lead to room 4; that room=3 is stored shows it has no effect on
    // the saved room while the menu is open.
    g.run("tap game.menuMc.menuBtn\nswipe left\ntap game.menuMc." + std::string(button));
    EXPECT_EQ(g.one("get coin"), "coin=777") << button;
    EXPECT_EQ(g.one("get room"), "room=3") << "the room when the menu was opened: " << button;
    EXPECT_EQ(g.rootLabel(), label);
  }
}

TEST(Menu, TheSnackButtonWorksOnlyInTheGarden) {
  Game g;
  g.startInHouse(3);
  g.run("tap game.menuMc.menuBtn");
  EXPECT_EQ(g.d.clip("game.menuMc.otakaraBtn").alpha(), 0.5);
  g.run("tap game.menuMc.otakaraBtn");
  EXPECT_EQ(g.frameOf("game.menuMc"), 2) << "a dim button does nothing";
  EXPECT_EQ(g.frameOf("game.room1.setMc"), 1);
  // The menu is still open after the dim tap, so it is closed first; the two swipes then go from
  // room 3 through 2 to 1.
  g.run("tap game.menuMc.backBtn\nswipe right\nswipe right\ntick 30\ntap game.menuMc.menuBtn");
  EXPECT_EQ(g.d.clip("game.menuMc.otakaraBtn").alpha(), 1);
  g.run("tap game.menuMc.otakaraBtn");
  EXPECT_EQ(g.frameOf("game.room1.setMc"), 2);
  EXPECT_EQ(g.frameOf("game.menuMc"), 1);
}

struct Offer : ::testing::Test {
  Game g;
  const std::string wt = "game.room3.wtMc";
  void SetUp() override {
    g.startInHouse(3, "set startTime 1767225000000.0");  // ten minutes before the start
    g.run("tick");
    // Reading a listing empties it, so calls made during the start don't count in the tests.
    g.listing("calls");
  }
  void open() { g.run("tap game.moveBtn\ntick"); }
};

TEST_F(Offer, AcceptedWhileReachableItRewardsTheRoomsSpotsOnly) {
  const int64_t opened = g.d.clock().nowS();
  open();
  EXPECT_EQ(g.frameOf(wt), 2);
  EXPECT_EQ(g.frameOf("bgmc"), 2);
  EXPECT_EQ(g.d.clip(wt + ".yesBtn").alpha(), 0.3);
  g.run("tap " + wt + ".yesBtn");
  EXPECT_EQ(g.frameOf(wt), 2) << "dim: no video without the network";
  g.run("advance 120\nreachable\ntick\ntap " + wt + ".yesBtn");
  // The list was not read since set-up, so this single entry also proves that the earlier tap on
  // the dim button asked for no video.
  EXPECT_EQ(g.listing("calls"), (Lines{"qupo.ad.manage.MainExtension showVideo \"\""}));
  EXPECT_EQ(g.one("get startTime"), "startTime=" + std::to_string(opened * 1000) + ".0")
      << "the next wait counts from the opening";
  const std::string before = g.one("get item1time");
  g.run("tick\nswipe left\ntick 70");  // the reward runs on, swipe or not
  // A spot rests 300 s from its stored time, so a time 300 s in the past makes it ready at once.
  // Items 2, 3 and 9 are room 3's spots, while item 1 belongs to room 2.
  const int64_t t = g.d.clock().nowS() - 300;
  for (const char* k : {"item2time", "item3time", "item9time"})
    EXPECT_EQ(g.one(std::string("get ") + k), std::string(k) + "=" + std::to_string(t));
  EXPECT_EQ(g.one("get item1time"), before) << "the daughter's spots are not this room's";
  EXPECT_EQ(g.frameOf(wt), 1);
  EXPECT_EQ(g.frameOf("bgmc"), 1);
}

TEST_F(Offer, DeclineOrSwipeAwayClosesItWithoutReward) {
  const std::string start = g.one("get startTime");
  open();
  g.run("tap " + wt + ".noBtn");
  EXPECT_EQ(g.frameOf(wt), 1);
  // Only an accepted offer restarts the wait. After a decline the old time stands, so the button
  // stays bright and the offer can be opened again right away, as the next open() does.
  EXPECT_EQ(g.one("get startTime"), start);
  EXPECT_TRUE(g.visible("game.barMc"));
  EXPECT_EQ(g.d.clip("game.moveBtn").alpha(), 1) << "still due";
  open();
  g.run("reachable\nswipe left\ntick\ntick");
  EXPECT_EQ(g.frameOf(wt), 1);
  EXPECT_EQ(g.frameOf("bgmc"), 1);
  EXPECT_TRUE(g.visible("game.menuMc"));
  // A flag left set would keep the rooms from being rebuilt at the next return from the
  // background.
  EXPECT_FALSE(mainOf(g).mflag);
}

TEST_F(Offer, ALineSaysWhyWatchIsDimUntilTheNetworkIsFound) {
  const std::string line = wt + ".offlineTextField";
  open();
  EXPECT_TRUE(g.visible(line));
  EXPECT_NE(g.one("clip " + line).find("text=\"Connect to the internet to watch a video.\""),
            std::string::npos);
  g.run("reachable\ntick");
  EXPECT_FALSE(g.visible(line));
  g.run("tap " + wt + ".noBtn");
  open();
  EXPECT_TRUE(g.visible(line)) << "each opening asks the network again";
}

TEST_F(Offer, TheOfferSurvivesATripToTheBackground) {
  open();
  rt::Clip* offer = &g.d.clip(wt);
  // The network is found only after the return, so the answer has to reach the offer opened before
  // the trip.
  g.run("background\nforeground\nreachable\ntick");
  EXPECT_EQ(&g.d.clip(wt), offer) << "the rooms are not rebuilt while it is open";
  EXPECT_EQ(g.frameOf(wt), 2);
  EXPECT_EQ(g.d.clip(wt + ".yesBtn").alpha(), 1) << "its tick runs again";
}

}  // namespace
