// The level-up notice's window: the new level, closed by its button.
#pragma once

#include "runtime/stage.h"

namespace wh {

class loveUpWinMc : public rt::Clip {
 public:
  static constexpr int kOpeningEnd = 30;

 protected:
  void frameAction(int frame) override;

 private:
  void closeTap();
};

}  // namespace wh
