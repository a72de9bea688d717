// The start-up scene check: a class's own needs are held against the scene data.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game.h"
#include "runtime/stage.h"

namespace {

// Holds a small class's declared needs against scene data that lacks them. The class asks for a
// child bulbMc and a label "lit"; the JSON gives it two frames, a shadeMc and no label, so
// checkScenes, which gets both the data and the registry, must return a fault for each need.
struct lampMc : rt::Clip {
  static constexpr rt::ChildNeed kChildNeeds[] = {{"lampMc", "1", "bulbMc"}};
  static constexpr rt::LabelNeed kLabelNeeds[] = {{"lampMc", "lit"}};
};

TEST(SceneCheck, ANeedTheDataMissesIsReportedNamingClassAndChild) {
  rt::SceneData data;
  ASSERT_EQ(data.load(R"({"classes": [{"name": "lampMc", "frames": 2, "layers": [
    {"clip": "shadeMc", "class": "shadeMc"}]}, {"name": "shadeMc", "plain": true}]})",
                      "t.json"),
            "");
  rt::ClassRegistry registry;
  registry.add<lampMc>("lampMc");
  std::vector<std::string> faults = wh::checkScenes(data, registry);
  // Matches a substring, so the wording around the class and child names may change without
  // breaking the test.
  auto has = [&](const std::string& s) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(s) != std::string::npos; });
  };
  EXPECT_TRUE(has("lampMc.bulbMc")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(has("class lampMc: needs label \"lit\"")) << ::testing::PrintToString(faults);
}

}  // namespace
