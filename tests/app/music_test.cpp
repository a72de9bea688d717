// The music controller: runs of ten in front, silence behind, the volume from the setting,
// and the touch-point effect while it is armed.
#include "support/game.h"

using testing_support::Game;
using Lines = std::vector<std::string>;

namespace {

// Each listing holds only the sounds since the one before, so every expectation shows what the
// last step alone caused.
TEST(Music, StartsInFrontStopsBehindAndLoopsInRunsOfTen) {
  Game g;
  g.run("start");
  EXPECT_EQ(g.listing("sounds"), Lines{"music bgm1.mp3 10"}) << "the activation at start";
  EXPECT_EQ(g.one("volume"), "volume=0.4");
  g.run("background");
  EXPECT_EQ(g.listing("sounds"), Lines{"music stop"});
  g.run("foreground");
  EXPECT_EQ(g.listing("sounds"), Lines{"music bgm1.mp3 10"}) << "exactly one run";
  // Stands in for the device reporting that the whole run of ten has played.
  g.d.completeMusic();
  EXPECT_EQ(g.listing("sounds"), Lines{"music bgm1.mp3 10"}) << "a finished run starts the next";
}

TEST(Music, SwitchedOffByAClipItStaysSilentUntilTheNextReturn) {
  Game g;
  g.startInHouse(3);
  // Drops the lines from the start, so that the next listing shows only the stop.
  g.listing("sounds");
  rt::Clip& bgmc = g.d.clip("bgmc");
  bgmc.gotoAndStop(2);
  EXPECT_EQ(g.listing("sounds"), Lines{"music stop"});
  std::string minit = g.one("get minit");
  g.run("advance 120\nbackground\nforeground");
  EXPECT_EQ(g.listing("sounds"), Lines{}) << "frame 2 listens to nothing";
  bgmc.gotoAndStop(1);
  // Arriving on frame 1 does not start music by itself; it takes the trip behind and back below.
  EXPECT_EQ(g.listing("sounds"), Lines{}) << "armed again, but silent until a return";
  g.run("background\nforeground");
  EXPECT_EQ(g.listing("sounds"), (Lines{"music bgm1.mp3 10"}));
}

TEST(Music, TheVolumeFollowsTheSoundSetting) {
  Game g;
  // soundd works as a mute: true gives volume 0, false gives 0.4.
  g.run("set soundd true\nstart");
  EXPECT_EQ(g.one("volume"), "volume=0");
  g.run("set soundd false");
  // Leaving frame 1 and arriving again makes the controller take up the changed setting.
  g.d.clip("bgmc").gotoAndStop(2);
  g.d.clip("bgmc").gotoAndStop(1);
  EXPECT_EQ(g.one("volume"), "volume=0.4");
}

TEST(Music, EveryTapShowsTheTouchPointWhileArmed) {
  Game g;
  g.startInHouse(3);
  // Two ticks leave the effect partway through, so its frame is past 1; the twenty below bring it
  // back to rest.
  g.run("tapxy 200 300\ntick 2");
  rt::Clip& point = g.d.clip("bgmc.pointMc");
  EXPECT_EQ(point.x(), 200);
  EXPECT_EQ(point.y(), 300);
  EXPECT_GT(point.currentFrame(), 1);
  g.run("tick 20");
  EXPECT_EQ(point.currentFrame(), 1) << "played once";
  g.d.clip("bgmc").gotoAndStop(2);
  g.run("tapxy 500 600\ntick");
  EXPECT_EQ(point.currentFrame(), 1);
  // Still at the first tap's 200, not 500: on frame 2 a tap neither plays the point nor moves it.
  EXPECT_EQ(point.x(), 200);
}

}  // namespace
