// The desktop's side of the runtime's small services: time, the log, web addresses, native
// extensions (none exist here), the back key's default, and the request to leave.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/platform.h"

namespace shell {

// Leaving is asked for from many places (a signal, the window, the exit service, the back
// key) and carried out in one, by the main loop.
void requestLeave();
bool leaveRequested();
// SIGINT and SIGTERM only set the flag above; the loop notices it within a tick.
void installLeaveSignals();

class SystemClock : public rt::WallClock {
 public:
  double nowMs() override;
};

class StderrLog : public rt::Log {
 public:
  void debug(std::string_view line) override;
};

class DesktopWeb : public rt::WebOpener {
 public:
  explicit DesktopWeb(rt::Log& log) : log_(log) {}
  void openUrl(const std::string& url) override;
  std::string manufacturer() override;

 private:
  rt::Log& log_;
};

// No native service exists on the desktop: every call answers nothing, except the exit
// service, which leaves the game in order.
class DesktopExtensions : public rt::ExtensionHost {
 public:
  std::optional<std::string> call(const std::string& extensionId, const std::string& function,
                                  const std::vector<std::string>& args) override;
  void activateAnalytics() override {}
};

class DesktopApp : public rt::AppHost {
 public:
  void defaultBackAction() override { requestLeave(); }
};

}  // namespace shell
