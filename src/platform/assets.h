// Where the game's files are and how they are read: scenes, art, sounds, music.
#pragma once

#include <optional>
#include <string>

#include "runtime/scene_data.h"

namespace platform {

// The assets folder of the source tree the game was built from.
std::string assetDir();

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Loads every assets/scenes/*.json into `data`. Returns an error text, or empty.
std::string loadScenes(rt::SceneData& data, const std::string& assetDir);

}  // namespace platform
