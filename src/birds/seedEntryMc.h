// A seed of kind 2..4 (`seed2Mc` … `seed4Mc`); bought on release over its button.
#pragma once

#include "runtime/stage.h"

namespace wh {

class seedEntryMc : public rt::Clip {
 public:
  int kind() const;
  int scoin = 0;

 protected:
  void frameAction(int frame) override;

 private:
  void buyRelease();
};

}  // namespace wh
