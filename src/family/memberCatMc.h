// The cat's part of a member's figure: "off" without the cat, "on" with it, which shows the
// points effect and plays the look's cat voice (the scene data's "voice").
#pragma once

#include "runtime/stage.h"

namespace wh {

class memberCatMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
