// The settings screen and the tutorial, in both its modes.
#include "support/game.h"

using testing_support::Game;

namespace {

// Plays the tutorial and the settings screen through scripted taps and reads back frames, root
// labels and store values. The tutorial is entered in two ways: from the opening, where it runs
// forward only and ends in the house, and from the settings, where its pages wrap round and a back
// button leaves. Tests that need the settings start in the house and move the root to "setup"
// themselves.
TEST(Tutorial, TheFirstRunGoesForwardOnlyAndFinishingItMarksTheRunDone) {
  Game g;
  g.startToDecision();
  g.run("tick");
  ASSERT_EQ(g.rootLabel(), "tyut");
  EXPECT_FALSE(g.visible("tyut.leftBtn"));
  EXPECT_FALSE(g.visible("tyut.backBtn"));
  for (int page = 2; page <= 15; ++page) {
    g.run("tap tyut.rightBtn");
    ASSERT_EQ(g.frameOf("tyut.tsMC"), page);
    ASSERT_EQ(g.frameOf("tyut.ss"), page);
  }
  // Fourteen taps have led from page 1 to page 15, yet the run is not marked done: ft is written
  // by the tap that leaves the last page, so a player who quits here is still a first-time player.
  EXPECT_EQ(g.one("get ft"), "ft=unset");
  g.run("tap tyut.rightBtn");  // the fifteenth tap, on page 15
  EXPECT_EQ(g.rootLabel(), "game");
  EXPECT_EQ(g.one("get ft"), "ft=true");
  g.run("restart\nadvance 2.5\ntick\nadvance 3.5\ntick\ntick 23");
  EXPECT_EQ(g.rootLabel(), "game") << "the next start goes straight to the house";
}

TEST(Tutorial, TheReplayIsARingAndBackReturnsToTheSettings) {
  Game g;
  g.startInHouse(3);
  g.d.stage().root()->gotoAndStop("setup");
  g.run("tap setup.tyutBtn");
  ASSERT_EQ(g.rootLabel(), "tyut");
  // The replay opens on page 1, so one step left wraps to page 15 and the next step right wraps
  // back to 1.
  g.run("tap tyut.leftBtn");
  EXPECT_EQ(g.frameOf("tyut.tsMC"), 15);
  g.run("tap tyut.rightBtn");
  EXPECT_EQ(g.frameOf("tyut.tsMC"), 1);
  g.run("tap tyut.backBtn");
  EXPECT_EQ(g.rootLabel(), "setup");
}

TEST(Settings, TheSoundSwitchSetsTheVolumeAtOnceAndIsKept) {
  Game g;
  g.startInHouse(3);
  g.d.stage().root()->gotoAndStop("setup");
  EXPECT_EQ(g.frameOf("setup.myuBtn"), 1) << "sound on when unset";
  g.run("tap setup.myuBtn");
  EXPECT_EQ(g.frameOf("setup.myuBtn"), 2);
  EXPECT_EQ(g.one("volume"), "volume=0");
  // soundd is true when the sound is off, the reverse of what a reader may expect.
  EXPECT_EQ(g.one("get soundd"), "soundd=true");
  g.run("tap setup.myuBtn");
  EXPECT_EQ(g.one("volume"), "volume=0.4");
  // The third tap switches the sound off again. Volume is read before the settings screen is
  // opened, which shows that the start itself applies the saved switch.
  g.run("tap setup.myuBtn\nrestart\nadvance 2.5\ntick\nadvance 3.5\ntick\ntick 23");
  EXPECT_EQ(g.one("volume"), "volume=0");
  g.d.stage().root()->gotoAndStop("setup");
  EXPECT_EQ(g.frameOf("setup.myuBtn"), 2);
  g.run("tap setup.backBtn");
  EXPECT_EQ(g.rootLabel(), "game");
}

TEST(StoreLink, OpensTheStorePageForTheSystem) {
  for (auto [maker, prefix] : {std::pair{"Linux", "https://play.google.com/store/apps/details?id="},
                               {"iOS 17.2", "https://apps.apple.com/jp/app/id"}}) {
    Game g;
    g.d.web().manufacturerText = maker;
    g.startInHouse(3);
    g.d.stage().root()->gotoAndStop("setup");
    g.run("tap setup.storeLinkMc\ntap setup.storeLinkMc");
    auto urls = g.listing("urls");
    ASSERT_EQ(urls.size(), 2u) << "stays armed";
    EXPECT_TRUE(urls[0].starts_with(prefix)) << urls[0];
  }
}

}  // namespace
