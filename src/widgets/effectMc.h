// A one-shot effect (coins, fondness points): rests on frame 1; played from frame 2 it runs
// once to its last frame and rests again.
#pragma once

#include "runtime/stage.h"

namespace wh {

class effectMc : public rt::Clip {
 protected:
  void frameAction(int frame) override {
    if (frame == 1 || frame == totalFrames()) gotoAndStop(1);
  }
};

}  // namespace wh
