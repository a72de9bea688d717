// A stand of level 2..6 (`stand2Mc` … `stand6Mc`): for sale, asking, owned.
#pragma once

#include "runtime/stage.h"

namespace wh {

class feederShopMc;

class standEntryMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"standEntryMc", "1", "g1btn"}, {"standEntryMc", "3", "g2btn"},
      {"buyConfirmMc", "2", "daiMc"}, {"buyConfirmMc", "2", "yesBtn"},
      {"buyConfirmMc", "2", "noBtn"},
  };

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
