// What a stage may show next: the art of every clip's other frames and of what they would
// place, nearest first, each at the size it would be drawn.
#include "runtime/art_ahead.h"

#include <string>
#include <vector>

#include "support/test_stage.h"

using testing_support::TestStage;

namespace {

// The root shows a background and a menu; its frame 2 would place a screen at twice the size,
// which places a per-instance icon ("{name}_icon") and has a frame of its own further on.
const char* kScene = R"({"classes": [
  {"name": "rootMc", "frames": 3, "layers": [
     {"art": "bg", "frames": [1, 1], "w": 720, "h": 1280},
     {"clip": "menu", "class": "menuMc", "frames": [1, 3], "x": 10, "y": 10},
     {"clip": "screen", "class": "screenMc", "frames": [2, 2], "sx": 2, "sy": 2},
     {"clip": "hidden", "class": "tipMc", "frames": [1, 3], "visible": false}]},
  {"name": "menuMc", "frames": 2, "layers": [
     {"art": "btn", "frames": [1, 1], "w": 100, "h": 50},
     {"art": "panel", "frames": [2, 2], "w": 400, "h": 300, "sx": 0.5, "sy": 0.5}]},
  {"name": "screenMc", "frames": 2, "layers": [
     {"art": "pic", "frames": [1, 1], "w": 10, "h": 20},
     {"art": "bg", "frames": [1, 1], "w": 360, "h": 640},
     {"clip": "icon", "class": "{name}_icon", "frames": [1, 1]},
     {"art": "later", "frames": [2, 2], "w": 5, "h": 5}]},
  {"name": "screen_icon", "frames": 1, "layers": [{"art": "icon", "w": 8, "h": 8}]},
  {"name": "tipMc", "frames": 1, "layers": [{"art": "tip", "w": 30, "h": 30}]}
]})";

std::string show(const std::vector<rt::ArtNeed>& needs) {
  std::string s;
  for (const auto& n : needs)
    s += std::to_string(n.distance) + " " + n.art + " " + std::to_string(int(n.w)) + "x" +
         std::to_string(int(n.h)) + "\n";
  return s;
}

TEST(ArtAhead, NearestFirstAtTheSizeEachWouldBeDrawn) {
  TestStage t(kScene);
  t.stage->start("rootMc");
  t.at("root").stop();
  t.at("menu").stop();
  // Shown now; then the menu's other frame (a deeper move) before the root's; a hidden clip
  // is one change away; what the root's move would place comes at its scale, its own other
  // frame one move further; the screen's bg at 360x640 times 2 is the root's bg once.
  EXPECT_EQ(show(rt::artAhead(*t.stage)),
            "0 bg 720x1280\n"
            "0 btn 100x50\n"
            "1 tip 30x30\n"
            "1 panel 200x150\n"
            "1 pic 20x40\n"
            "1 icon 16x16\n"
            "2 later 10x10\n");
  EXPECT_EQ(show(rt::artAhead(*t.stage, 1)),
            "0 bg 720x1280\n0 btn 100x50\n1 tip 30x30\n1 panel 200x150\n1 pic 20x40\n"
            "1 icon 16x16\n");
  EXPECT_EQ(show(rt::artAhead(*t.stage, 0)), "0 bg 720x1280\n0 btn 100x50\n");
}

TEST(ArtAhead, LooksAgainOnlyWhenAClipStopsElsewhereOrComesOrGoes) {
  TestStage t(kScene);
  t.stage->start("rootMc");
  t.at("root").stop();
  t.at("menu").stop();
  rt::ArtAhead ahead;
  EXPECT_TRUE(ahead.update(*t.stage));
  EXPECT_FALSE(ahead.update(*t.stage));
  t.at("menu").setX(300);  // moving changes no size
  EXPECT_FALSE(ahead.update(*t.stage));
  t.at("root").gotoAndStop(2);  // the screen arrives: it is on the stage now
  EXPECT_TRUE(ahead.update(*t.stage));
  EXPECT_EQ(ahead.needs().front().art, "btn");
  EXPECT_NE(show(ahead.needs()).find("0 pic 20x40\n"), std::string::npos);
  EXPECT_NE(show(ahead.needs()).find("0 bg 720x1280\n"), std::string::npos);  // the screen's
}

}  // namespace
