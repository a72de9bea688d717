// `shot` through the drawing module (render/shot_module.h), loaded on the first shot from the
// folder this executable lives in, as the kernel names it: never from a path a script or the
// environment could point elsewhere. It stays loaded for the rest of the process.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "headless/shot.h"
#include "render/shot_module.h"
#include "runtime/stage.h"

namespace headless {
namespace {

struct Loaded {
  const render::ShotModule* module = nullptr;
  std::string error;  // why there is none
};

Loaded load() {
  Loaded out;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path path = exe.parent_path() / render::kShotModuleFile;
  auto fail = [&](const std::string& why) {
    out.error = "the drawing module " + path.string() + " could not be loaded: " + why;
    return out;
  };
  if (ec) return fail("the driver's own folder is unknown (" + ec.message() + ")");
  void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::string why = ::dlerror();  // "PATH: what went wrong"
    if (why.rfind(path.string() + ": ", 0) == 0) why.erase(0, path.string().size() + 2);
    return fail(why);
  }
  using Entry = const render::ShotModule* (*)();
  auto entry = reinterpret_cast<Entry>(::dlsym(lib, render::kShotModuleEntry));
  const render::ShotModule* m = entry ? entry() : nullptr;
  if (!m) return fail(std::string("it has no ") + render::kShotModuleEntry);
  if (m->abi != render::kShotModuleAbi || m->drawItemSize != sizeof(rt::DrawItem))
    return fail("it belongs to another build of the game (rebuild both)");
  out.module = m;
  return out;
}

}  // namespace

bool writeShot(const rt::Stage& stage, const std::string& pngPath, const std::string& assetDir,
               std::string* error) {
  static const Loaded loaded = load();
  if (!loaded.module) {
    if (error) *error = loaded.error;
    return false;
  }
  rt::DrawList list;
  stage.buildDrawList(list);
  return loaded.module->writeShot(list, pngPath, assetDir, error);
}

}  // namespace headless
