// The exit service: the platform's own way of leaving the app.
#pragma once

#include "bridges/bridge.h"

namespace wh {

class ExitGame : public Bridge {
 public:
  static constexpr const char* kExtensionId = "com.game.exit.MainExtension";
  static constexpr const char* kExitFunction = "GameExit";
  explicit ExitGame(rt::Stage& stage) : Bridge(stage, "ExitGame", kExtensionId), stage_(stage) {}
  static ExitGame& getInstance(rt::Stage& stage) { return stage.singleton<ExitGame>(); }

  // The call goes to the extension as every bridge's does; the host hears the request itself.
  std::string GameExit() {
    std::string answer = invoke(kExitFunction, {""});
    stage_.services().app.leaveRequested();
    return answer;
  }

  Callback callback;  // on "calljavatest"

 protected:
  void onStatus(const std::string& code, const std::string& level) override {
    if (code == "calljavatest") {
      logLevel(code, level);
      callOk(callback);
    }
  }

 private:
  rt::Stage& stage_;
};

}  // namespace wh
