// Hit testing, bubbling, taps and swipes, as the finger produces them.
#include "support/test_stage.h"

using testing_support::Recorder;
using testing_support::TestStage;
using Journal = std::vector<std::string>;

namespace {

// A 200x200 panel at (100,100) holding a 100x100 button at (50,50) of it; a cover on top of
// the right half of the stage.
const char* kScene = R"({"classes": [
  {"name": "rootMc", "frames": 1, "layers": [
    {"clip": "panel", "class": "panelMc", "x": 100, "y": 100},
    {"clip": "cover", "class": "coverMc", "x": 360, "y": 0}]},
  {"name": "panelMc", "frames": 1, "layers": [
    {"art": "ui/panel", "w": 200, "h": 200},
    {"clip": "btn", "class": "buttonMc", "x": 50, "y": 50}]},
  {"name": "buttonMc", "frames": 1, "layers": [{"art": "ui/button", "w": 100, "h": 100}]},
  {"name": "coverMc", "frames": 1, "hit": [0, 0, 360, 1280]}
]})";

struct Input : ::testing::Test {
  TestStage t{kScene};
  void SetUp() override {
    t.stage->start("rootMc");
    t.take();
  }
  Recorder& r(const std::string& p) { return static_cast<Recorder&>(t.at(p)); }
  void finger(rt::EventType type, double x, double y) {
    rt::Event e{type};
    e.x = x;
    e.y = y;
    t.stage->post(e);
    t.stage->deliverPending();
  }
  void tapAt(double x, double y) {
    finger(rt::EventType::PointerDown, x, y);
    finger(rt::EventType::PointerUp, x, y);
  }
};

TEST_F(Input, HitTestTakesTheTopmostVisibleLookAndIgnoresAlpha) {
  struct Case {
    double x, y;
    const char* hit;
  };
  for (Case c : std::initializer_list<Case>{
           {200, 200, "panel.btn"}, {110, 110, "panel"}, {50, 50, nullptr}, {400, 10, "cover"}}) {
    rt::Clip* hit = t.stage->hitTest(c.x, c.y);
    EXPECT_EQ(hit ? hit->path() : "none", c.hit ? c.hit : "none") << c.x << "," << c.y;
  }
  t.at("panel.btn").setAlpha(0);
  EXPECT_EQ(t.stage->hitTest(200, 200), &t.at("panel.btn"));
  t.at("panel.btn").setVisible(false);
  EXPECT_EQ(t.stage->hitTest(200, 200), &t.at("panel"));
  t.at("cover").setVisible(false);
  EXPECT_EQ(t.stage->hitTest(400, 10), nullptr);
}

TEST_F(Input, TapsBubbleToTheNearestHandlerAndNeedPressAndReleaseOnIt) {
  Recorder& panel = r("panel");
  panel.addTap(panel, &Recorder::onTap);
  tapAt(200, 200);  // on the button, which has no handler: the panel takes it
  EXPECT_EQ(t.take(), Journal{"tap panel"});
  r("panel.btn").addTap(r("panel.btn"), &Recorder::onTap);
  tapAt(200, 200);
  EXPECT_EQ(t.take(), Journal{"tap btn"});
  // Pressed on the panel, released on the button: the button's tap needs its own press.
  finger(rt::EventType::PointerDown, 110, 110);
  finger(rt::EventType::PointerUp, 200, 200);
  EXPECT_EQ(t.take(), Journal{});
  // Pressed on the button, released elsewhere on the panel: the panel gets it.
  finger(rt::EventType::PointerDown, 200, 200);
  finger(rt::EventType::PointerUp, 110, 110);
  EXPECT_EQ(t.take(), Journal{"tap panel"});
}

TEST_F(Input, PressReleaseAndRollOut) {
  Recorder& btn = r("panel.btn");
  btn.attach(rt::EventType::Press, {&btn, 0}, &Recorder::onPress);
  btn.attach(rt::EventType::Release, {&btn, 0}, &Recorder::onRelease);
  btn.attach(rt::EventType::RollOut, {&btn, 0}, &Recorder::onRollOut);
  finger(rt::EventType::PointerDown, 200, 200);
  finger(rt::EventType::PointerMove, 210, 210);
  finger(rt::EventType::PointerMove, 600, 600);
  finger(rt::EventType::PointerMove, 700, 700);
  finger(rt::EventType::PointerUp, 700, 700);
  EXPECT_EQ(t.take(), (Journal{"press btn", "rollout btn"}));
}

TEST_F(Input, ASwipeInGestureModeIsNotATap) {
  Recorder& panel = r("panel");
  panel.addTap(panel, &Recorder::onTap);
  panel.listen(rt::EventType::Swipe, {}, rt::HandlerKey::of(&panel, 1), [](rt::Event& e) {
    testing_support::journal().push_back("swipe " + std::to_string(e.offsetX));
  });
  auto drag = [&](double x0, double x1, double seconds) {
    finger(rt::EventType::PointerDown, x0, 150);
    t.clock.advanceSeconds(seconds);
    finger(rt::EventType::PointerMove, x1, 155);
    finger(rt::EventType::PointerUp, x1, 160);
  };
  drag(290, 110, 0.2);  // without gesture mode a drag that ends on the panel is a tap
  EXPECT_EQ(t.take(), Journal{"tap panel"});
  t.stage->setGestureMode(true);
  drag(290, 110, 0.2);
  drag(110, 290, 0.2);
  drag(290, 250, 0.2);  // too short: a tap
  drag(290, 110, 2.0);  // too slow: a tap
  EXPECT_EQ(t.take(), (Journal{"swipe -1", "swipe 1", "tap panel", "tap panel"}));
}

TEST_F(Input, TheStageHearsEveryPress) {
  Recorder& cover = r("cover");
  std::vector<std::pair<double, double>> points;
  cover.listen(rt::EventType::StageTap, {}, rt::HandlerKey::of(&cover, 1),
               [&](rt::Event& e) { points.emplace_back(e.x, e.y); });
  tapAt(20, 30);
  tapAt(500, 900);
  EXPECT_EQ(points, (std::vector<std::pair<double, double>>{{20, 30}, {500, 900}}));
}

}  // namespace

namespace {

// An effect that shows under the finger as it goes down must not swallow the tap.
TEST(InputEffects, ClipsThatTakeNoHitsLetTheTapThrough) {
  TestStage t(R"({"classes": [
    {"name": "rootMc", "frames": 1, "layers": [
      {"clip": "btn", "class": "buttonMc", "x": 100, "y": 100},
      {"clip": "fx", "class": "fxMc", "x": 100, "y": 100}]},
    {"name": "buttonMc", "frames": 1, "hit": [0, 0, 100, 100]},
    {"name": "fxMc", "frames": 1, "hits": false, "layers": [{"art": "fx/paw", "w": 96, "h": 96}]}
  ]})");
  t.stage->start("rootMc");
  auto& btn = static_cast<Recorder&>(t.at("btn"));
  btn.addTap(btn, &Recorder::onTap);
  t.take();
  EXPECT_EQ(t.stage->hitTest(150, 150), &btn);
  for (auto type : {rt::EventType::PointerDown, rt::EventType::PointerUp}) {
    rt::Event e(type);
    e.x = e.y = 150;
    t.stage->post(e);
  }
  t.stage->deliverPending();
  EXPECT_EQ(t.take(), (Journal{"tap btn"}));
}

}  // namespace

namespace {

// A room's window that dims everything lives in the room, under the main scene's bar in the
// tree; it must still be drawn over the bar and take the finger first, and a hidden one
// neither draws nor hits.
TEST(AboveClips, AWindowDeepInTheTreeDrawsOverLaterSiblingsAndTakesTheFingerFirst) {
  TestStage t(R"({"classes": [
    {"name": "rootMc", "frames": 1, "layers": [
      {"clip": "room", "class": "roomMc", "x": 0, "y": 0},
      {"clip": "bar", "class": "barMc", "x": 0, "y": 0}]},
    {"name": "roomMc", "frames": 1, "layers": [
      {"art": "room/bg", "w": 720, "h": 1280},
      {"clip": "win", "class": "winMc", "x": 0, "y": 0},
      {"clip": "spot", "class": "spotMc", "x": 0, "y": 600}]},
    {"name": "winMc", "frames": 1, "above": true, "layers": [
      {"art": "win/dim", "w": 720, "h": 1280},
      {"clip": "okBtn", "class": "spotMc", "x": 100, "y": 100}]},
    {"name": "spotMc", "frames": 1, "hit": [0, 0, 100, 100]},
    {"name": "barMc", "frames": 1, "layers": [{"art": "ui/bar", "w": 720, "h": 120}]}
  ]})");
  t.stage->start("rootMc");
  auto arts = [&] {
    rt::DrawList list;
    t.stage->buildDrawList(list);
    std::vector<std::string> out;
    for (const auto& item : list.items) out.emplace_back(item.art);
    return out;
  };
  EXPECT_EQ(arts(), (std::vector<std::string>{"room/bg", "ui/bar", "win/dim"}));
  EXPECT_EQ(t.stage->hitTest(50, 50), &t.at("room.win")) << "the dim covers the bar";
  EXPECT_EQ(t.stage->hitTest(150, 150), &t.at("room.win.okBtn"));
  EXPECT_EQ(t.stage->hitTest(50, 650), &t.at("room.win")) << "and the spot drawn after it";

  t.at("room.win").setVisible(false);
  EXPECT_EQ(arts(), (std::vector<std::string>{"room/bg", "ui/bar"}));
  EXPECT_EQ(t.stage->hitTest(50, 650), &t.at("room.spot"));
  EXPECT_EQ(t.stage->hitTest(50, 50), &t.at("bar"));
}

}  // namespace
