// A stand of level 2..6 (`stand2Mc` … `stand6Mc`): for sale, asking, owned.
#pragma once

#include "runtime/stage.h"

namespace wh {

class feederShopMc;

class standEntryMc : public rt::Clip {
 public:
  int level() const;
  int scoin = 0;

 protected:
  void frameAction(int frame) override;

 private:
  void buyTap();
  void yesTap();
  void noTap();
  void useTap();
  void disarmConfirm();
  feederShopMc& shop();
  rt::Clip& confirm();
};

}  // namespace wh
