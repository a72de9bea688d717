// Scene data: what the loader accepts, what it refuses and why, and texts kept apart.
#include "support/test_stage.h"

using testing_support::TestStage;

namespace {

// Tests scene data at three points: malformed JSON handed straight to the loader, text layers
// played on a stage, and a layer built by hand and asked for its pose. Both load calls report a
// refusal through the string they return.
TEST(SceneData, RefusesMalformedDataNamingTheClassAndLayer) {
  struct Case {
    const char* json;
    const char* error;  // a part of the message
  };
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"classes": 3})", "needs a \"classes\" list"},
      {R"({"classes": [{"frames": 2}]})", "needs \"name\""},
      {R"({"classes": [{"name": "a", "frames": 0}]})", "\"frames\" must be a whole number"},
      {R"({"classes": [{"name": "a", "labels": {"x": 5}}]})", "label \"x\" must name a frame"},
      {R"({"classes": [{"name": "a", "layers": [{"art": "b"}]}]})",
       "a layer 1: art and text layers need"},
      {R"({"classes": [{"name": "a", "frames": 2, "layers": [{"clip": "c", "class": "k", "frames": [1, 3]}]}]})",
       "\"frames\" must lie within 1..2"},
      {R"({"classes": [{"name": "a", "layers": [{"clip": "c", "class": "k"}, {"text": "c", "w": 1, "h": 1}]}]})",
       "two children named \"c\""},
      {R"({"classes": [{"name": "a", "layers": [{"art": "b", "clip": "c", "w": 1, "h": 1}]}]})",
       "exactly one of"},
      {R"({"classes": [{"name": "a", "frames": 4, "layers": [{"art": "b", "w": 1, "h": 1, "keys": [{"f": 3}, {"f": 2}]}]}]})",
       "rising frame order"},
      {R"({"classes": [{"name": "a", "layers": [{"text": "t", "w": 1, "h": 1, "color": "red"}]}]})",
       "#rrggbb"},
      {R"({"classes": [{"name": "a"}, {"name": "a"}]})", "defined twice"},
  };
  for (const Case& c : cases) {
    // New for each row, so classes left by an earlier row cannot blur the check that nothing was
    // kept.
    rt::SceneData data;
    std::string err = data.load(c.json, "t.json");
    EXPECT_NE(err.find(c.error), std::string::npos) << c.json << " gave: " << err;
    // In the "defined twice" row the first class is valid alone, yet it must go too: a file is
    // taken whole or not at all.
    EXPECT_TRUE(data.classes().empty()) << "nothing of a refused file is kept: " << c.json;
  }
}

TEST(SceneData, TextLayersTakeTheirWordsFromTheTexts) {
  TestStage t(R"({"classes": [{"name": "rootMc", "layers": [
    {"text": "story", "w": 100, "h": 50, "ref": "bird1.story1", "value": "fallback"},
    {"text": "plain", "w": 100, "h": 50, "value": "as written"}]}]})");
  ASSERT_EQ(t.data.loadTexts(R"({"texts": {"bird1.story1": "Pip's big family"}})", "b.json"), "");
  // A second file may not redefine a key, and the first wording stays in use.
  EXPECT_NE(t.data.loadTexts(R"({"texts": {"bird1.story1": "again"}})", "c.json"), "");
  t.stage->start("rootMc");
  EXPECT_EQ(static_cast<rt::TextField&>(t.at("story")).text(), "Pip's big family");
  EXPECT_EQ(static_cast<rt::TextField&>(t.at("plain")).text(), "as written");
}

TEST(SceneData, ThePoseBetweenKeysIsInterpolatedAndHoldsOutside) {
  rt::Layer l;
  // Differs from both keys, so the check at frame 1 can tell the first key's x from the layer's
  // own.
  l.pose.x = 5;
  rt::Keyframe k3, k7;
  k3.frame = 3;
  k3.x = 10.0;
  k7.frame = 7;
  k7.x = 30.0;
  k7.a = 0.0;
  l.keys = {k3, k7};
  EXPECT_DOUBLE_EQ(l.poseAt(1).x, 10);
  // Frame 5 is halfway from 3 to 7: 10 + 2/4 * 20 = 20.
  EXPECT_DOUBLE_EQ(l.poseAt(5).x, 20);
  EXPECT_DOUBLE_EQ(l.poseAt(5).a, 0.5);
  EXPECT_DOUBLE_EQ(l.poseAt(9).x, 30);
}

}  // namespace
