// Screens of the root that have no behaviour yet: each holds still on its first frame.
#pragma once

#include "runtime/stage.h"

namespace wh {

// A clip that stops on arriving at any frame, for screens and controllers still to be filled.
class StillClip : public rt::Clip {
 protected:
  void frameAction(int) override { stop(); }
};

}  // namespace wh
