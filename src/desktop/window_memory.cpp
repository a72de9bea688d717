/*
 * Turns a window's place into a short text and back, fits a remembered place to the displays
 * present, and moves the text to and from disk. loadWindowPlace() only fetches bytes and leaves
 * the judging to readWindowPlace(), so a file that fails any check ends as nothing. That judging
 * covers the form of the text, not its numbers: a loaded place still has to go through
 * fitWindowPlace() before its size and position fit a screen. No state is kept between calls.
 */
#include "desktop/window_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace desktop {

namespace {

// Compared as a whole line when reading, so changing this text makes files already written read as
// nothing.
constexpr std::string_view kFirstLine = "Whisker House window 1";
// A whole file is some sixty bytes: anything much longer is not one.
constexpr size_t kMaxFileBytes = 1024;

// Splits "word N N" into its numbers; false unless exactly `count` whole numbers follow.
bool numbers(std::string_view rest, int* out, int count) {
  // Takes exactly one space before each number: " 800 600" gives 800 and 600, a doubled space
  // fails. On failure `out` may be partly filled, so callers must not use it then.
  for (int i = 0; i < count; ++i) {
    if (rest.empty() || rest.front() != ' ') return false;
    rest.remove_prefix(1);
    // from_chars accepts a minus sign, skips no blanks and reports a number too big for an int as
    // an error.
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), out[i]);
    if (ec != std::errc() || end == rest.data()) return false;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
  }
  return rest.empty();
}

// The shared area in square units, 0 when the rectangles only touch. Both sides must be positive,
// since two negative gaps would multiply to a positive area.
long overlap(const Rect& a, const Rect& b) {
  long w = std::min<long>(a.x + long{a.w}, b.x + long{b.w}) - std::max(a.x, b.x);
  long h = std::min<long>(a.y + long{a.h}, b.y + long{b.h}) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowPlace> readWindowPlace(std::string_view text) {
  WindowPlace place;
  bool first = true, sized = false, full = false;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    if (eol == std::string_view::npos) return std::nullopt;  // cut short
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol + 1);
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    size_t space = line.find(' ');
    std::string_view key = line.substr(0, space);
    // The leading space stays in `rest`, as numbers() and the " yes" and " no" tests expect it. A
    // line without a space gets an empty rest and so fits no kind.
    std::string_view rest = space == std::string_view::npos ? "" : line.substr(space);
    int v[2] = {0, 0};
    if (key == "size" && !sized && numbers(rest, v, 2)) {
      place.w = v[0];
      place.h = v[1];
      sized = true;
    } else if (key == "position" && !place.placed && numbers(rest, v, 2)) {
      place.x = v[0];
      place.y = v[1];
      place.placed = true;
    } else if (key == "fullscreen" && !full && (rest == " yes" || rest == " no")) {
      place.fullscreen = rest == " yes";
      full = true;
    } else {
      return std::nullopt;  // a line of no such kind, or one given twice
    }
  }
  // The position may be absent, the other two may not. Empty text skips the loop and ends here
  // too, which is how loadWindowPlace() reports its failures.
  if (!sized || !full) return std::nullopt;
  return place;
}

std::string writeWindowPlace(const WindowPlace& place) {
  std::string text(kFirstLine);
  text += "\nsize " + std::to_string(place.w) + " " + std::to_string(place.h) + "\n";
  // An unplaced window gets no position line, so its x and y read back as 0.
  if (place.placed)
    text += "position " + std::to_string(place.x) + " " + std::to_string(place.y) + "\n";
  text += std::string("fullscreen ") + (place.fullscreen ? "yes" : "no") + "\n";
  return text;
}

std::optional<WindowPlace> fitWindowPlace(const WindowPlace& place,
                                          const std::vector<Display>& displays) {
  auto sane = [](int side) { return side >= kMinSide && side <= kMaxSide; };
  if (!sane(place.w) || !sane(place.h) || displays.empty()) return std::nullopt;
  // The display the window stands on most; unplaced, the first (where SDL centres it).
  const Display* on = &displays.front();
  if (place.placed) {
    Rect window{place.x, place.y, place.w, place.h};
    // Starting at 0 with a strict comparison, a tie keeps the earlier display.
    long best = 0;
    for (const Display& d : displays) {
      if (long o = overlap(window, d.bounds); o > best) {
        best = o;
        on = &d;
      }
    }
    if (best == 0) return std::nullopt;  // off every display
  }
  // An empty usable area falls back to the whole display.
  const Rect& room = on->usable.w > 0 && on->usable.h > 0 ? on->usable : on->bounds;
  WindowPlace fitted = place;
  // The size is cut first, so the upper bounds below never drop under the lower ones, which
  // std::clamp requires. In a room from 0 to 1920, a window 800 wide at x 1500 moves to 1120.
  fitted.w = std::min(place.w, room.w);
  fitted.h = std::min(place.h, room.h);
  if (fitted.placed) {
    fitted.x = std::clamp(place.x, room.x, room.x + room.w - fitted.w);
    fitted.y = std::clamp(place.y, room.y, room.y + room.h - fitted.h);
  }
  return fitted;
}

std::optional<WindowPlace> loadWindowPlace(const std::string& dataDir) {
  if (dataDir.empty()) return std::nullopt;
  std::string path = dataDir + "/" + kWindowFile;
  // No link followed, no waiting on a pipe: only a plain file of ours is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string text;
  // Checked on the open descriptor, not the path, so the test and the read concern the same file.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<size_t>(st.st_size) <= kMaxFileBytes) {
    // One byte over the limit, so a file that grew after the size check shows up as too long.
    char buf[kMaxFileBytes + 1];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0 && static_cast<size_t>(n) <= kMaxFileBytes) text.assign(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return readWindowPlace(text);
}

bool keepWindowPlace(const std::string& dataDir, const WindowPlace& place, std::string& error) {
  if (dataDir.empty()) {
    error = "no data folder";
    return false;
  }
  std::string path = dataDir + "/" + kWindowFile;
  std::string fresh = path + ".new";
  std::string text = writeWindowPlace(place);
  ::unlink(fresh.c_str());  // one a crash left behind
  int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  if (ok) {
    ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close() stands first so that it runs even after a failed write; its own failure counts as
    // well.
    ok = ::close(fd) == 0 && ok;
  }
  // The rename puts the new file in the old one's place; a link there is replaced, not followed.
  ok = ok && ::rename(fresh.c_str(), path.c_str()) == 0;
  if (!ok) {
    error = "can't write " + path + ": " + std::strerror(errno);
    ::unlink(fresh.c_str());
  }
  return ok;
}

}  // namespace desktop
