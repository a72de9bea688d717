// A stray-cat slot at one of the garden's four snack places (`nora1Mc` … `nora4Mc`).
#pragma once

#include "runtime/stage.h"

namespace wh {

class strayCatSlotMc : public rt::Clip {
 public:
  // The garden lets this slot's due cat in: the slot lowers its due flag.
  void catAdd();
  // 1..4, from the instance name.
  int slot() const;

 protected:
  void frameAction(int) override { stop(); }
};

}  // namespace wh
