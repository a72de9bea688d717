// Clips whose behaviour comes with later work, so the house can be built around them.
#pragma once

#include "runtime/stage.h"

namespace wh {

// Holds still on whatever frame it reaches.
class StillClip : public rt::Clip {
 protected:
  void frameAction(int) override { stop(); }
};

// A window that is closed on frame 1 and, until its contents exist, closes again at once
// when something opens it.
class ClosedWindowMc : public rt::Clip {
 protected:
  void frameAction(int frame) override {
    stop();
    if (frame != 1) gotoAndStop(1);
  }
};

}  // namespace wh
