#include "desktop/desktop_services.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "build_settings.h"

namespace desktop {

namespace {

std::atomic<bool> leave{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a plain flag");

extern "C" void onLeaveSignal(int) {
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
  // The terminal closing (SIGHUP) and Ctrl+\ (SIGQUIT) end the game as SIGTERM does: in
  // order, with the store written, not with a core or mid-tick.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
  // With the terminal gone a log line to a closed pipe must fail, not end the game unsaved.
  std::signal(SIGPIPE, SIG_IGN);
}

double SystemClock::nowMs() {
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void StderrLog::debug(std::string_view line) {
  std::fprintf(stderr, "whiskerhouse: %.*s\n", static_cast<int>(line.size()), line.data());
}

void DesktopWeb::openUrl(const std::string& url) {
  // SDL hands the address to the desktop's own opener; no shell ever sees it.
  if (SDL_OpenURL(url.c_str()) != 0) log_.debug("can't open " + url + ": " + SDL_GetError());
}

std::string DesktopWeb::manufacturer() {
  return SDL_GetPlatform();
}

namespace {

// The window lost its focus to the box and got it back: that is no going behind, and must not
// reach the game as one (it would stop the music and rebuild the room).
int dropFocusChanges(void*, SDL_Event* e) {
  return !(e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                          e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED));
}

}  // namespace

namespace {

constexpr int kNoBox = -2;

// A question or a note in a message box over the window, in the house's colours; the game
// waits for the answer. The button's id; -1 when the box was closed by its window frame,
// kNoBox (with the reason in the log) when it could not be shown.
int askInBox(SDL_Window* window, const std::string& text, const SDL_MessageBoxButtonData* buttons,
             int count, rt::Log& log, const std::string& otherwise) {
  // The house's colours: cream paper, ink text and outlines, milk buttons.
  const SDL_MessageBoxColorScheme colours = {{
      {0xFF, 0xF6, 0xE9},  // background
      {0x5A, 0x3E, 0x36},  // text
      {0x5A, 0x3E, 0x36},  // button border
      {0xFF, 0xFD, 0xF8},  // button background
      {0xF1, 0xDF, 0xC6},  // button under the pointer
  }};
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  window,
                                  settings::kGameTitle,
                                  text.c_str(),
                                  count,
                                  buttons,
                                  &colours};
  int answer = -1;
  // A window on no screen (the offscreen or dummy video driver) has nobody to see a box; the
  // system's box would then be a helper program forked from a process with threads running,
  // which is not safe.
  const char* video = SDL_GetCurrentVideoDriver();
  if (video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0)) {
    log.debug(otherwise + " (no screen to show a box on)");
    return kNoBox;
  }
  if (SDL_ShowMessageBox(&box, &answer) != 0) {
    log.debug(otherwise + " (" + SDL_GetError() + ")");
    return kNoBox;
  }
  SDL_PumpEvents();
  SDL_FilterEvents(dropFocusChanges, nullptr);
  return answer;
}

}  // namespace

LeaveAnswer askToLeave(SDL_Window* window, rt::Log& log) {
  enum { kStay = 0, kLeave = 1 };
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kStay, "Stay"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kLeave, "Leave"},
  };
  int answer = askInBox(window, "Leave Whisker House?", buttons, SDL_arraysize(buttons), log,
                        "can't ask before leaving, so leaving");
  // Closing the box by its window frame answers -1: no answer is no leaving.
  return answer == kLeave || answer == kNoBox ? LeaveAnswer::Leave : LeaveAnswer::Stay;
}

bool askToReplace(SDL_Window* window, const std::string& fileName, rt::Log& log) {
  enum { kKeep = 0, kReplace = 1 };
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kKeep, "Keep"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kReplace, "Replace"},
  };
  return askInBox(window, "Replace this house with the one in " + fileName + "?", buttons,
                  SDL_arraysize(buttons), log,
                  "can't ask before replacing the house, so keeping it") == kReplace;
}

void tellPlayer(SDL_Window* window, const std::string& text, rt::Log& log) {
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
  };
  askInBox(window, text, ok, 1, log, "can't show the player: " + text);
}

}  // namespace desktop
