// The desktop's side of the runtime's small services: time, the log, web addresses, the exit
// service's question, the back key's default, and the request to leave.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "runtime/platform.h"

struct SDL_Window;

namespace desktop {

enum class LeaveAnswer { Stay, Leave };

// Leaving is asked for from many places (a signal, the window, the exit service, the back
// key) and carried out in one, by the main loop.
void requestLeave();
bool leaveRequested();
// SIGINT, SIGTERM, SIGHUP and SIGQUIT only set the flag above; the loop notices it within a
// tick. SIGPIPE is ignored.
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

// "Leave Whisker House?" in a message box over the window, Escape for Stay and Enter for
// Leave. The game waits for the answer. With no way to ask (no display for a box), it leaves.
LeaveAnswer askToLeave(SDL_Window* window, rt::Log& log);

// "Replace this house with the one in <file name>?", Escape for Keep and Enter for Replace;
// true for Replace. With no way to ask, the house is kept.
bool askToReplace(SDL_Window* window, const std::string& fileName, rt::Log& log);

// A sentence for the player (why a save file was refused) in a box with OK; with no way to
// show it, it goes to the log.
void tellPlayer(SDL_Window* window, const std::string& text, rt::Log& log);

// The back key's default leaves in order. The exit service asks first (`ask`), as a phone's
// does: the back key is easily pressed by accident.
class DesktopApp : public rt::AppHost {
 public:
  DesktopApp(std::function<LeaveAnswer()> ask, std::function<void()> leave)
      : ask_(std::move(ask)), leave_(std::move(leave)) {}
  void defaultBackAction() override { leave_(); }
  void leaveRequested() override {
    if (ask_() == LeaveAnswer::Leave) leave_();
  }

 private:
  std::function<LeaveAnswer()> ask_;
  std::function<void()> leave_;
};

}  // namespace desktop
