/*
 * Implements the runtime's clock, log, web opener and extension host for the desktop. A request to
 * leave, whether from a signal, requestLeave() or the exit extension, raises one atomic flag that
 * leaveRequested() reports; once raised it stays raised.
 */
#include "shell/desktop_services.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "bridges/ExitGame.h"

namespace shell {

namespace {

std::atomic<bool> leave{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a plain flag");

extern "C" void onLeaveSignal(int) {
  // Nothing but this store happens here: a signal can interrupt other code at any point, where
  // logging or SDL calls are not allowed.
  leave.store(true);
}

}  // namespace

void requestLeave() {
  leave.store(true);
}
bool leaveRequested() {
  return leave.load();
}

void installLeaveSignals() {
  struct sigaction sa {};
  sa.sa_handler = onLeaveSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

double SystemClock::nowMs() {
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void StderrLog::debug(std::string_view line) {
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(stderr, "whiskerhouse: %.*s\n", static_cast<int>(line.size()), line.data());
}

void DesktopWeb::openUrl(const std::string& url) {
  // SDL hands the address to the desktop's own opener; no shell ever sees it.
  if (SDL_OpenURL(url.c_str()) != 0) log_.debug("can't open " + url + ": " + SDL_GetError());
}

std::string DesktopWeb::manufacturer() {
  return SDL_GetPlatform();
}

std::optional<std::string> DesktopExtensions::call(const std::string& extensionId,
                                                   const std::string& function,
                                                   const std::vector<std::string>&) {
  if (extensionId == wh::ExitGame::kExtensionId && function == wh::ExitGame::kExitFunction)
    requestLeave();
  // The exit call returns here too, since leaving waits for the main loop.
  return std::nullopt;
}

}  // namespace shell
