// The driver's `shot`: a PNG of the stage. Two builds of it, chosen at link time:
// shot_linked.cpp draws in-process through the renderer linked in (the wh_headless library,
// for the tests and benches); shot_loaded.cpp loads the drawing module beside the executable
// on the first shot (whiskerhouse-script, which so starts without the drawing stack).
#pragma once

#include <string>

namespace rt {
class Stage;
}

namespace headless {

// False with the reason in `error` when the PNG can't be made, or when the stage can't be
// drawn whole (the PNG is then written all the same; see render::writeShot).
bool writeShot(const rt::Stage& stage, const std::string& pngPath, const std::string& assetDir,
               std::string* error);

}  // namespace headless
