// The one finger the game knows: the mouse's left button or one touch, whichever came down
// first. Platforms repeat a touch as the mouse (and the mouse as touch): each press is
// followed from its own source only, so a tap counts once, and a second touch is no finger —
// unless the finger is a touch resting where it came down (a thumb holding the phone on the
// glass): then the new touch takes the finger, so the thumb never blocks another finger's
// swipe. The resting touch is lifted first, off the stage (no tap, no swipe).
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/events.h"

namespace host {

class Finger {
 public:
  enum class Phase { Down, Move, Up };

  // What the stage hears of the mouse's left button or of touch `id`; nothing when it is not
  // the finger's.
  std::optional<rt::EventType> mouse(Phase phase) {
    if (phase == Phase::Down) {
      if (mouse_ || touch_) return std::nullopt;
      mouse_ = true;
      return rt::EventType::PointerDown;
    }
    if (!mouse_) return std::nullopt;
    return lift(phase, mouse_);
  }
  std::optional<rt::EventType> touch(Phase phase, int64_t id) {
    if (phase == Phase::Down) {
      if (mouse_ || touch_) return std::nullopt;
      touch_ = true;
      id_ = id;
      return rt::EventType::PointerDown;
    }
    if (!touch_ || id != id_) return std::nullopt;
    return lift(phase, touch_);
  }

  // A touch that still moves less than this from where it came down is resting (in the
  // units of the positions the host gives: CSS pixels on the page).
  static constexpr double kRestSlop = 12;

  struct Heard {
    std::optional<rt::EventType> type;  // what the stage hears of this touch
    // The finger passed from a resting touch to this one: before `type`, the stage hears the
    // resting touch move and lift at (liftX, liftY), straight below it past any screen.
    bool handover = false;
    double liftX = 0, liftY = 0;
  };
  // Touch `id` at (x, y): as touch() above, and a touch coming down while the finger rests
  // takes it over.
  Heard touch(Phase phase, int64_t id, double x, double y) {
    Heard h;
    if (phase == Phase::Down && touch_ && id != id_ && resting_) {
      h.handover = true;
      h.liftX = x0_;
      h.liftY = y0_ + 1e6;
      touch_ = false;
    }
    bool down = phase == Phase::Down && !mouse_ && !touch_;
    h.type = touch(phase, id);
    if (down && h.type) {
      x0_ = x;
      y0_ = y;
      resting_ = true;
    } else if (h.type && phase == Phase::Move &&
               (x - x0_) * (x - x0_) + (y - y0_) * (y - y0_) > kRestSlop * kRestSlop) {
      resting_ = false;
    }
    return h;
  }
  // The window went behind: a finger held down then is never lifted here.
  void forget() { mouse_ = touch_ = false; }

 private:
  static rt::EventType lift(Phase phase, bool& down) {
    if (phase == Phase::Move) return rt::EventType::PointerMove;
    down = false;
    return rt::EventType::PointerUp;
  }

  bool mouse_ = false, touch_ = false;
  int64_t id_ = 0;
  double x0_ = 0, y0_ = 0;  // where the finger's touch came down
  bool resting_ = false;    // it has stayed there
};

}  // namespace host
