// The hosts' frame pacing: the stage ticks 60 times a second, and the screen is drawn again
// only when the stage changed or the platform lost the picture, so a still screen costs
// nothing and the host sleeps until the next tick or event.
//
// A still stage sleeps longer, as a phone's display drops its refresh on still content: once
// kStillTicks ticks in a row changed nothing (no clip played, nothing moved, no input came),
// the host wakes only every kStillTickMs for one tick, and the full rate comes back with the
// first input (wake) or the first tick that changed the stage (a clip that starts playing
// changes it). Every tick still runs all its handlers; what the game times, it times by the
// wall clock, so a timed event comes at most one still tick late.
#pragma once

#include <algorithm>
#include <optional>

namespace host {

class Pacing {
 public:
  static constexpr double kTickMs = 1000.0 / 60;
  static constexpr double kStillTickMs = 100;
  // A tenth of a second of stillness: an easing that settles, a clip that stops, and what
  // their handlers do on the ticks right after, all still run at the full rate.
  static constexpr int kStillTicks = 6;

  // Ticks are due from `nowMs` on (the game started or started afresh), at the full rate.
  void restart(double nowMs) {
    next_ = nowMs;
    still_ = 0;
    asleep_ = false;
  }
  // How long the host may sleep before the next tick is due; 0 when it is.
  double untilDueMs(double nowMs) const { return next_ > nowMs ? next_ - nowMs : 0; }
  // How many ticks to run now, at most `most`, counted as run; one at most while asleep.
  // After a stall (a debugger, a slow disk, a tab behind) it goes on from now instead of
  // ticking to catch up.
  int due(double nowMs, int most) {
    if (asleep_) most = std::min(most, 1);
    int n = 0;
    for (; n < most && next_ <= nowMs; ++n) next_ += stepMs();
    if (nowMs - next_ > 100) next_ = nowMs + stepMs();
    return n;
  }
  // After each tick: whether it changed the stage (`rt::Stage::changed()`), or the host
  // knows of something else that must run at the full rate.
  void ticked(bool changed) {
    if (changed) {
      still_ = 0;
      if (asleep_) {
        asleep_ = false;
        next_ -= kStillTickMs - kTickMs;  // the next tick a full-rate step after this one
      }
    } else if (!asleep_ && ++still_ >= kStillTicks) {
      asleep_ = true;
      next_ += kStillTickMs - kTickMs;
    }
  }
  // Input or news for the stage came (a finger, a key, a sound that ended, the window shown
  // again): the full rate again, and a sleeping host ticks at once.
  void wake(double nowMs) {
    still_ = 0;
    if (!asleep_) return;
    asleep_ = false;
    next_ = std::min(next_, nowMs);
  }
  // True while the stage is still and the host ticks every kStillTickMs.
  bool asleep() const { return asleep_; }
  double stepMs() const { return asleep_ ? kStillTickMs : kTickMs; }

  // The platform lost the picture (shown again, resized, exposed, a device reset), or a
  // frame could not be drawn yet: the next look draws.
  void redraw() { redraw_ = true; }

  // What to draw after the ticks, as the value of the drawing's `settle`: nothing when all is
  // still and drawn; a frame (false) when the stage changed or the picture must be made
  // again; the frame at its exact size (true) when all is still but art was drawn at a
  // stand-in size while it was scaling.
  std::optional<bool> frame(bool changed, bool approximate) const {
    if (changed || redraw_) return false;
    if (approximate) return true;
    return std::nullopt;
  }
  // A frame was drawn.
  void drawn() { redraw_ = false; }

 private:
  double next_ = 0;
  int still_ = 0;
  bool asleep_ = false;
  bool redraw_ = true;
};

}  // namespace host
