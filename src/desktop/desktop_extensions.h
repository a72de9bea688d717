// The desktop's native extensions. None exists here, except the exit service, which asks
// before it leaves, as a phone's does: the back key is easily pressed by accident.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridges/ExitGame.h"
#include "runtime/platform.h"

namespace desktop {

enum class LeaveAnswer { Stay, Leave };

class DesktopExtensions : public rt::ExtensionHost {
 public:
  // `ask` puts the question to the player and waits for the answer; `leave` leaves in order.
  DesktopExtensions(std::function<LeaveAnswer()> ask, std::function<void()> leave)
      : ask_(std::move(ask)), leave_(std::move(leave)) {}

  std::optional<std::string> call(const std::string& extensionId, const std::string& function,
                                  const std::vector<std::string>&) override {
    if (extensionId == wh::ExitGame::kExtensionId && function == wh::ExitGame::kExitFunction &&
        ask_() == LeaveAnswer::Leave)
      leave_();
    return std::nullopt;
  }
  void activateAnalytics() override {}

 private:
  std::function<LeaveAnswer()> ask_;
  std::function<void()> leave_;
};

}  // namespace desktop
