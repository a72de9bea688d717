// The five button looks: their frames and their click.
#include "support/test_stage.h"
#include "widgets/buttonLooks.h"

using testing_support::TestStage;

namespace {

// Each test gets a fresh stage whose rootMc holds one clip per look. Tests reach a clip by its
// short name, such as "click", and judge it by its frame (1 at rest, 2 pressed or on) and by the
// click sounds recorded.
struct Looks : ::testing::Test {
  rt::SceneData data;
  rt::ClassRegistry registry;
  std::unique_ptr<TestStage> t;
  void SetUp() override {
    // Every entry starts with a comma because the text is appended after rootMc's own entry in the
    // "classes" array.
    std::string classes;
    for (const char* look :
         {"clickButtonMc", "quietButtonMc", "markButtonMc", "holdButtonMc", "toggleButtonMc"})
      classes += std::string(R"(, {"name": ")") + look + R"(Art", "code": ")" + look +
                 R"(", "frames": 2, "labels": {"off": 1, "on": 2}, "hit": [0, 0, 100, 100]})";
    t = std::make_unique<TestStage>(
        R"({"classes": [{"name": "rootMc", "layers": [)"
        R"({"clip": "click", "class": "clickButtonMcArt"}, {"clip": "quiet", "class": "quietButtonMcArt"},)"
        R"({"clip": "mark", "class": "markButtonMcArt"}, {"clip": "hold", "class": "holdButtonMcArt"},)"
        R"({"clip": "toggle", "class": "toggleButtonMcArt"}]})" +
        classes + "]}");
    // These names have to match the "code" values in the scene text, and they are registered
    // before the stage starts rootMc.
    t->registry.add<wh::clickButtonMc>("clickButtonMc");
    t->registry.add<wh::quietButtonMc>("quietButtonMc");
    t->registry.add<wh::markButtonMc>("markButtonMc");
    t->registry.add<wh::holdButtonMc>("holdButtonMc");
    t->registry.add<wh::toggleButtonMc>("toggleButtonMc");
    t->stage->start("rootMc");
  }
  int frame(const char* b) { return t->at(b).currentFrame(); }
  // Taking the sounds also empties the record, so each call counts only the clicks since the last
  // one.
  int clicks() {
    int n = 0;
    for (const auto& l : t->audio.sounds.take()) n += l == "effect ClickSE";
    return n;
  }
};

TEST_F(Looks, PressAndReleaseLooksComeBackOnReleaseOrRollOut) {
  for (auto [b, click] : {std::pair{"click", 1}, {"quiet", 0}}) {
    t->stage->pressClip(t->at(b));
    EXPECT_EQ(frame(b), 2) << b;
    t->stage->releaseClip(t->at(b));
    EXPECT_EQ(frame(b), 1) << b;
    EXPECT_EQ(clicks(), click) << b;
    t->stage->pressClip(t->at(b));
    t->stage->rollOutClip(t->at(b));
    EXPECT_EQ(frame(b), 1) << b;
    // Drops the click of the second press; left in, it would add to the next look's count.
    clicks();
  }
}

TEST_F(Looks, HoldLooksStayPressedUntilTheFingerLeaves) {
  for (const char* b : {"mark", "hold"}) {
    t->stage->pressClip(t->at(b));
    t->stage->releaseClip(t->at(b));
    EXPECT_EQ(frame(b), 2) << b;
    t->stage->rollOutClip(t->at(b));
    EXPECT_EQ(frame(b), 1) << b;
    // One click covers the whole press, release and roll-out.
    EXPECT_EQ(clicks(), 1) << b;
  }
}

TEST_F(Looks, TheToggleFlipsOnEachTapSilently) {
  t->stage->tapClip(t->at("toggle"));
  EXPECT_EQ(frame("toggle"), 2);
  t->stage->tapClip(t->at("toggle"));
  EXPECT_EQ(frame("toggle"), 1);
  // Read once at the end, so it covers both taps.
  EXPECT_EQ(clicks(), 0);
}

}  // namespace
