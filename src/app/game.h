// The game as a whole: its clip classes and scene data, ready for a Stage.
#pragma once

#include <string>

#include "runtime/scene_data.h"
#include "runtime/stage.h"

namespace wh {

inline constexpr const char* kRootClass = "appRootMc";

// Registers every clip class of the game by its class name.
void registerGameClasses(rt::ClassRegistry& registry);

// Checks that scene data and code agree: every class the data names is registered, and
// every child the code asks for is placed where the code looks for it. Returns one line per
// fault, naming the class path; empty when all is well.
std::vector<std::string> checkScenes(const rt::SceneData& data, const rt::ClassRegistry& registry);

}  // namespace wh
