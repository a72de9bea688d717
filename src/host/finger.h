// The one finger the game knows: the mouse's left button or one touch, whichever came down
// first. Platforms repeat a touch as the mouse (and the mouse as touch): each press is
// followed from its own source only, so a tap counts once, and a second touch is no finger.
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
};

}  // namespace host
