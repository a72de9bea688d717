// A page's profile clip: frame j + 1 is the page's j-th kind, with its visits.
#pragma once

#include "runtime/stage.h"

namespace wh {

class catProfileMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
