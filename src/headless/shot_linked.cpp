// `shot` through the renderer linked into this program (see shot.h).
#include "headless/shot.h"

#ifdef WH_HAVE_RENDERER
#include "render/shot.h"
#endif

namespace headless {

bool writeShot(const rt::Stage& stage, const std::string& pngPath, const std::string& assetDir,
               std::string* error) {
#ifdef WH_HAVE_RENDERER
  return render::writeShot(stage, pngPath, assetDir, error);
#else
  (void)stage, (void)pngPath, (void)assetDir;
  if (error) *error = "this build has no renderer";
  return false;
#endif
}

}  // namespace headless
