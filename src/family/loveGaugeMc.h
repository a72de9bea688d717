// A member's fondness gauge on the story album: points and level.
#pragma once

#include "runtime/stage.h"

namespace wh {

class loveGaugeMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void show();
};

}  // namespace wh
