// Screens with no behaviour of their own.
#pragma once

#include "runtime/stage.h"

namespace wh {

// Holds still on whatever frame it reaches.
class StillClip : public rt::Clip {
 protected:
  void frameAction(int) override { stop(); }
};

}  // namespace wh
