// Events the stage delivers to handlers, and the handler bookkeeping.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "runtime/platform.h"

namespace rt {

class Clip;

enum class EventType : uint8_t {
  Tick,
  Tap,
  Press,
  Release,
  RollOut,
  StageTap,    // a tap anywhere on the stage (x, y)
  Swipe,       // stage-wide, in gesture mode (offsetX -1: finger moved left, +1: right)
  Activate,    // the application came to the front
  Deactivate,  // the application went behind
  BackKey,
  SoundComplete,    // a music run ended by itself (channel)
  Reachable,        // the probe address was found reachable
  ExtensionStatus,  // a native extension reported (extension, code, level)
  // The finger as the shell sees it; the stage turns these into the events above.
  PointerDown,
  PointerMove,
  PointerUp,
  Count_
};

struct Event {
  Event() = default;
  explicit Event(EventType t) : type(t) {}

  EventType type = EventType::Tick;
  double x = 0, y = 0;     // stage coordinates (taps, press, release)
  Clip* target = nullptr;  // taps, press, release, roll-out: the clip whose handler runs
  int offsetX = 0;         // Swipe
  ChannelId channel = 0;
  std::string extension, code, level;

  // Back key: a listener may cancel the platform's default action and stop the key from
  // reaching later listeners.
  void preventDefault() { defaultPrevented = true; }
  void stopImmediatePropagation() { propagationStopped = true; }
  bool defaultPrevented = false;
  bool propagationStopped = false;
};

// Identifies a handler so that attaching it twice has no further effect and detaching finds
// it: the owning clip plus the bytes of a member-function pointer (or any tag).
struct HandlerKey {
  const void* owner = nullptr;
  std::array<unsigned char, 16> fn{};
  bool operator==(const HandlerKey&) const = default;

  template <class F>
  static HandlerKey of(const void* owner, F memberFn) {
    static_assert(sizeof(F) <= 16, "member pointer too large");
    HandlerKey k;
    k.owner = owner;
    std::memcpy(k.fn.data(), &memberFn, sizeof(F));
    return k;
  }
};

// What a handler listens to: a clip (taps, ticks), or some other source by number (a sound
// channel, an extension), or nothing (stage-wide and application events).
struct EventTarget {
  Clip* clip = nullptr;
  uint64_t id = 0;
  bool operator==(const EventTarget&) const = default;
};

struct Listener {
  EventType type;
  EventTarget target;
  Clip* owner;  // the clip that attached it; gone with it
  HandlerKey key;
  std::function<void(Event&)> fn;
  bool live = true;
};

}  // namespace rt
