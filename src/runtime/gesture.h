// Turns finger movement into horizontal swipes. Pure: fed points and times, no window.
//
// A swipe is a quick, mostly horizontal drag: by release the finger has moved at least
// kMinDistance stage pixels sideways, at least twice as far sideways as up or down, within
// kMaxMs. A release that ends a swipe is not also a tap.
#pragma once

namespace rt {

class SwipeRecognizer {
 public:
  static constexpr double kMinDistance = 90;  // stage pixels
  static constexpr double kMaxMs = 800;

  void down(double x, double y, double ms) {
    x0_ = x;
    y0_ = y;
    t0_ = ms;
    active_ = true;
  }
  // The swipe's direction at release: -1 the finger moved left, +1 right, 0 no swipe.
  int up(double x, double y, double ms) {
    if (!active_) return 0;
    active_ = false;
    double dx = x - x0_, dy = y - y0_;
    double adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (ms - t0_ > kMaxMs || adx < kMinDistance || adx < 2 * ady) return 0;
    return dx < 0 ? -1 : 1;
  }

 private:
  double x0_ = 0, y0_ = 0, t0_ = 0;
  bool active_ = false;
};

}  // namespace rt
