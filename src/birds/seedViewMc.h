// The picture of the seed in the feeder, shown as it appears.
#pragma once

#include "runtime/stage.h"

namespace wh {

class seedViewMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
