// Where the game's files are and how they are read: scenes, art, sounds, music.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/scene_data.h"

namespace platform {

// The environment variable that names the game's data folder outright (tests, a moved tree).
inline constexpr const char* kDataDirVariable = "WHISKERHOUSE_DATA_DIR";

// What the search for the data folder goes by.
struct AssetSearch {
  std::string override;      // the variable's value; when set, the only folder tried
  std::string executable;    // this program's own path (empty: unknown)
  std::string buildDir;      // the build folder the program was made in
  std::string sourceAssets;  // the source tree's assets, for a program in that build folder
};

struct AssetLookup {
  std::string dir;                 // the folder that holds the game's data; empty: none
  std::vector<std::string> tried;  // every folder looked at, in order
};

// Finds the data folder: the override alone when set; otherwise beside the program, as an
// installed tree lays it out (<prefix>/bin or <prefix>/games, then share/whiskerhouse or
// share/games/whiskerhouse), then the source tree's assets for a program of the build folder
// (or a copy of one, anywhere but in a bin/ or games/ folder). A folder holds the data when it
// has scenes/ and art/.
AssetLookup findAssets(const AssetSearch& search);

// The search for this process: the variable, /proc/self/exe and the build's own folders.
AssetSearch processAssetSearch();

// What to tell the player when no folder holds the data.
std::string missingAssetsMessage(const AssetLookup& lookup);

// This process's data folder, found once; empty when none holds the game's data.
std::string assetDir();

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Loads every assets/scenes/*.json into `data`. Returns an error text, or empty. An empty
// folder (none found) is told with the folders that were tried.
std::string loadScenes(rt::SceneData& data, const std::string& assetDir);

}  // namespace platform
