// The drawing module's entry (see shot_module.h). Built into whiskerhouse-shot.so only.
#include "render/shot_module.h"

#include "render/shot.h"

namespace {

bool writeListShot(const rt::DrawList& list, const std::string& pngPath,
                   const std::string& assetDir, std::string* error) {
  return render::writeShot(list, pngPath, assetDir, error);
}

constexpr render::ShotModule kModule{render::kShotModuleAbi, sizeof(rt::DrawItem), &writeListShot};

}  // namespace

extern "C" __attribute__((visibility("default"))) const render::ShotModule* wh_shot_module() {
  return &kModule;
}
