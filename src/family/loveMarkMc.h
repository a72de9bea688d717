// The fondness mark inside a member's clip: it plays while the member can grow fonder.
#pragma once

#include "runtime/stage.h"

namespace wh {

class loveMarkMc : public rt::Clip {
 public:
  static constexpr int kLastFrame = 32;

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
