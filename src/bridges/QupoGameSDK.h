// The publisher's game service.
#pragma once

#include "bridges/bridge.h"

namespace wh {

class QupoGameSDK : public Bridge {
 public:
  static constexpr const char* kExtensionId = "qupo.game.manage.MainExtension";
  explicit QupoGameSDK(rt::Stage& stage);
  static QupoGameSDK& getInstance(rt::Stage& stage) { return stage.singleton<QupoGameSDK>(); }

  // The key goes to the service only; the log line shows a placeholder in its place.
  std::string InitGameSDK(const std::string& gameKey, const std::string& gameName);

  Callback callback;              // on "calljavatest"
  std::string GameKey, GameName;  // kept for reference, not used

 protected:
  void onStatus(const std::string& code, const std::string& level) override;
};

}  // namespace wh
