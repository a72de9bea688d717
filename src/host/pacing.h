// The hosts' frame pacing: the stage ticks 60 times a second, and the screen is drawn again
// only when the stage changed or the platform lost the picture, so a still screen costs
// nothing and the host sleeps until the next tick or event.
#pragma once

#include <optional>

namespace host {

class Pacing {
 public:
  static constexpr double kTickMs = 1000.0 / 60;

  // Ticks are due from `nowMs` on (the game started or started afresh).
  void restart(double nowMs) { next_ = nowMs; }
  // How long the host may sleep before the next tick is due; 0 when it is.
  double untilDueMs(double nowMs) const { return next_ > nowMs ? next_ - nowMs : 0; }
  // How many ticks to run now, at most `most`, counted as run. After a stall (a debugger, a
  // slow disk, a tab behind) it goes on from now instead of ticking to catch up.
  int due(double nowMs, int most) {
    int n = 0;
    for (; n < most && next_ <= nowMs; ++n) next_ += kTickMs;
    if (nowMs - next_ > 100) next_ = nowMs + kTickMs;
    return n;
  }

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
  bool redraw_ = true;
};

}  // namespace host
