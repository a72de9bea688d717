// The game's window as the desktop knows it: named by the application id (its class, for
// the menu entry and the task bar), drawn with the game's icon, and opened where it was left
// (src/desktop/window_memory.h keeps that place between runs).
#pragma once

#include <SDL.h>

#include <string>
#include <utility>

#include "desktop/window_memory.h"

namespace desktop {

// Before SDL_Init: the window's class on X11 and its application id on Wayland are `id`,
// unless the environment already names one.
void nameWindowClass(const char* id);

class RememberedWindow {
 public:
  // `dataDir` holds the remembered place (empty: none is kept). A window whose size was asked
  // for opens at that size and leaves the remembered place alone.
  RememberedWindow(std::string dataDir, bool sizeAsked)
      : dataDir_(std::move(dataDir)), sizeAsked_(sizeAsked) {}
  ~RememberedWindow();
  RememberedWindow(const RememberedWindow&) = delete;
  RememberedWindow& operator=(const RememberedWindow&) = delete;

  // Opens the window at its remembered place, or centred at w×h, with `flags` and the icon
  // drawn from `iconSvg`; then follows its windowed place as it moves and is resized.
  SDL_Window* open(const char* title, int w, int h, Uint32 flags, const std::string& iconSvg);
  // On leaving, before the window goes: its place into the file. False, with `error`, when
  // it could not be written.
  bool keep(std::string& error);

 private:
  static int watch(void* self, SDL_Event* e);
  void follow();

  std::string dataDir_;
  bool sizeAsked_;
  SDL_Window* window_ = nullptr;
  WindowPlace windowed_;  // the last place while neither full screen nor maximised
};

// The window's icon from the SVG at `path`; false (and the window keeps SDL's) when it cannot
// be drawn.
bool setWindowIcon(SDL_Window* window, const std::string& path);

}  // namespace desktop
