// A seed of kind 2..4 (`seed2Mc` … `seed4Mc`); bought on release over its button.
#pragma once

#include "runtime/stage.h"

namespace wh {

class seedEntryMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"seedEntryMc", "1", "g1btn"},
  };

  int kind() const;
  int scoin = 0;

 protected:
  void frameAction(int frame) override;

 private:
  void buyRelease();
};

}  // namespace wh
