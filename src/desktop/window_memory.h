// The window's place between runs: its size, where it stood and whether it filled the screen,
// kept as a small text file beside the save (never in it). Plain C++: the reading, the fitting
// to today's displays and the file; src/desktop/remembered_window.h puts it on SDL's window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The file in the per-user data folder.
inline constexpr const char* kWindowFile = "window.txt";

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// One display: all of it, and the part windows may use (without panels and docks).
struct Display {
  Rect bounds, usable;
};

struct WindowPlace {
  int w = 0, h = 0;
  bool placed = false;  // x and y are known (some window systems never tell them)
  int x = 0, y = 0;
  bool fullscreen = false;

  bool operator==(const WindowPlace&) const = default;
};

// The sides a remembered window may have, in window units; beyond them the file is absurd.
inline constexpr int kMinSide = 64, kMaxSide = 16384;

// The file's text: a first line naming it, then one line each for the size, the position
// (when placed) and full screen. Nothing when the text is not such a file, whole.
std::optional<WindowPlace> readWindowPlace(std::string_view text);
std::string writeWindowPlace(const WindowPlace& place);

// The remembered place on today's displays: nothing when its size is absurd or it stands off
// every display (the window then opens as it does the first time); otherwise the size is
// clamped to the usable part of the display it overlaps most and moved onto it.
std::optional<WindowPlace> fitWindowPlace(const WindowPlace& place,
                                          const std::vector<Display>& displays);

// The file in `dataDir`: nothing when there is none or it cannot be read as one (a folder, a
// device, too long, damaged). Keeping writes a new file beside the old and renames it over.
std::optional<WindowPlace> loadWindowPlace(const std::string& dataDir);
bool keepWindowPlace(const std::string& dataDir, const WindowPlace& place, std::string& error);

}  // namespace desktop
