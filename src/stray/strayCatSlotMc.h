// A stray-cat slot at one of the garden's four snack places.
#pragma once

#include "runtime/stage.h"

namespace wh {

class strayCatSlotMc : public rt::Clip {
 public:
  // The garden lets this slot's due cat in.
  void catAdd() {}

 protected:
  void frameAction(int) override { stop(); }
};

}  // namespace wh
