// A decoration inside room pictures that takes one of three poses, each with chance 1/3.
#pragma once

#include <cmath>

#include "runtime/stage.h"

namespace wh {

class randomPoseMc : public rt::Clip {
 protected:
  void frameAction(int frame) override {
    if (frame != 1) return;
    stop();
    int r = static_cast<int>(std::floor(services().random.random() * 3));
    if (r == 1)
      gotoAndStop(2);
    else if (r == 2)
      gotoAndStop(3);
  }
};

}  // namespace wh
