// Over every screen while the save refuses writes: the player should know that what they
// play now is not kept. It takes no taps and goes at the first write that succeeds.
#pragma once

#include "runtime/stage.h"

namespace wh {

class saveWarningMc : public rt::Clip {
 public:
  static constexpr double kHeight = 72;  // of the pill, for what stacks below it

 protected:
  void frameAction(int frame) override;

 private:
  void onTick();
};

}  // namespace wh
