// Where the game finds its data: beside an installed program in either layout, the source
// tree's assets for a program of the build (never for an installed one), the override alone
// when set; and a clear message naming every folder tried when none holds it.
#include "platform/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// A folder that holds the game's data, as far as the search can tell.
void makeData(const std::string& dir) {
  fs::create_directories(dir + "/scenes");
  fs::create_directories(dir + "/art");
}

TEST(Assets, TheSearchFindsTheDataWhereEachLayoutPutsIt) {
  TempDir t;
  makeData(t / "debian/usr/share/games/whiskerhouse");
  makeData(t / "plain/share/whiskerhouse");
  makeData(t / "both/share/whiskerhouse");
  makeData(t / "both/share/games/whiskerhouse");
  makeData(t / "source/assets");
  makeData(t / "mine");
  fs::create_directories(t / "half/share/whiskerhouse/scenes");  // no art: not the data
  fs::create_directories(t / "build/src");
  fs::create_directories(t / "build/bin");

  struct Case {
    const char* what;
    platform::AssetSearch search;
    std::string found;
    size_t tried;
  };
  const std::string source = t / "source/assets";
  const std::string build = t / "build";
  const Case cases[] = {
      {"Debian's games layout",
       {"", t / "debian/usr/games/whiskerhouse", build, source},
       t / "debian/usr/share/games/whiskerhouse",
       2},
      {"a plain prefix",
       {"", t / "plain/bin/whiskerhouse", build, source},
       t / "plain/share/whiskerhouse",
       1},
      {"both: the plain folder first",
       {"", t / "both/games/whiskerhouse", build, source},
       t / "both/share/whiskerhouse",
       1},
      {"the build folder", {"", t / "build/src/whiskerhouse", build, source}, source, 3},
      {"a bin/ folder in the build folder, named with a slash",
       {"", t / "build/bin/x", build + "/", source},
       source,
       3},
      {"a half-made folder, outside the build",
       {"", t / "half/bin/whiskerhouse", build, source},
       "",
       2},
      {"a copy of the program a test runs elsewhere",
       {"", t / "work/child", build, source},
       source,
       3},
      {"a folder whose name begins like the build's",
       {"", t / "buildx/games/x", build, source},
       "",
       2},
      {"the override", {t / "mine", t / "build/src/whiskerhouse", build, source}, t / "mine", 1},
      {"an override without the data stands alone",
       {t / "half/share/whiskerhouse", t / "build/src/whiskerhouse", build, source},
       "",
       1},
      {"no known path of its own", {"", "", build, source}, "", 0},
  };
  for (const Case& c : cases) {
    platform::AssetLookup got = platform::findAssets(c.search);
    EXPECT_EQ(got.dir, c.found) << c.what;
    EXPECT_EQ(got.tried.size(), c.tried) << c.what;
  }
}

TEST(Assets, WithNoDataTheMessageNamesEveryFolderTriedAndTheVariable) {
  TempDir t;
  platform::AssetLookup got =
      platform::findAssets({"", t / "opt/games/whiskerhouse", t / "build", t / "src/assets"});
  ASSERT_EQ(got.dir, "");
  std::string message = platform::missingAssetsMessage(got);
  EXPECT_NE(message.find(t / "opt/share/whiskerhouse;"), std::string::npos) << message;
  EXPECT_NE(message.find(t / "opt/share/games/whiskerhouse;"), std::string::npos) << message;
  EXPECT_NE(message.find(platform::kDataDirVariable), std::string::npos) << message;
  // The start-up says the same when it is handed no folder.
  rt::SceneData data;
  EXPECT_NE(platform::loadScenes(data, "").find(platform::kDataDirVariable), std::string::npos);
}

TEST(Assets, ThisBuildsProgramsFindTheSourceTree) {
  // The tests run from the build folder, as the game does from ./play.
  ASSERT_FALSE(platform::assetDir().empty());
  EXPECT_TRUE(fs::is_directory(platform::assetDir() + "/scenes"));
  EXPECT_EQ(fs::path(platform::assetDir()).filename(), "assets");
}

}  // namespace
