/*
 * Starts the game service with a key and a name, and turns its "calljavatest" status into a
 * callback.
 */
#include "bridges/QupoGameSDK.h"

#include "build_settings.h"

namespace wh {

QupoGameSDK::QupoGameSDK(rt::Stage& stage)
    : Bridge(stage, "QupoGameSDK", kExtensionId), GameName(settings::kGameTitle) {}

std::string QupoGameSDK::InitGameSDK(const std::string& gameKey, const std::string& gameName) {
  return invoke("initGameSDK", {gameKey, gameName}, {"<game key>", gameName});
}

void QupoGameSDK::onStatus(const std::string& code, const std::string& level) {
  if (code == "calljavatest") {
    logLevel(code, level);
    // The callback gets "ok"; the level goes no further than the log here.
    callOk(callback);
  }
}

}  // namespace wh
