// The picture of the stand in use, shown as it appears.
#pragma once

#include "runtime/stage.h"

namespace wh {

class standViewMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
