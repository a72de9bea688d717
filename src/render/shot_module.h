// The shot as a module of its own: render::writeShot over a draw list, built into
// whiskerhouse-shot.so beside whiskerhouse-script, which loads it only when a script takes a
// shot. Every other run of the driver starts without SDL, librsvg and cairo.
//
// Both sides are built from the same tree by the same compiler, so the entry hands over C++
// types; the module names the build it came from, and a driver refuses a module of another.
#pragma once

#include <cstddef>
#include <string>

#include "runtime/draw_list.h"

namespace render {

struct ShotModule {
  int abi;                   // kShotModuleAbi when it was built
  std::size_t drawItemSize;  // sizeof(rt::DrawItem) when it was built
  bool (*writeShot)(const rt::DrawList& list, const std::string& pngPath,
                    const std::string& assetDir, std::string* error);
};

// Raise it whenever ShotModule or what it hands over changes shape.
inline constexpr int kShotModuleAbi = 1;
// The module's file, in the driver's own folder.
inline constexpr char kShotModuleFile[] = "whiskerhouse-shot.so";
// The one symbol it exports: `const ShotModule* wh_shot_module()`, with C linkage.
inline constexpr char kShotModuleEntry[] = "wh_shot_module";

}  // namespace render
