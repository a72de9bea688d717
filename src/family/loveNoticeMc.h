// The main scene's level-up notice: the fanfare, the buttons hidden while it shows.
#pragma once

#include "runtime/stage.h"

namespace wh {

class loveNoticeMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
