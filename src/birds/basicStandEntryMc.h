// The basic stand (`stand1Mc`), owned from the start.
#pragma once

#include "runtime/stage.h"

namespace wh {

class basicStandEntryMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void useTap();
};

}  // namespace wh
