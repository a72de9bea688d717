// A family room's rewarded-video offer. Until the offer itself exists, opening it closes it
// again at once, giving the buttons and the music back as closing does.
#pragma once

#include "runtime/stage.h"

namespace wh {

class videoOfferMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
