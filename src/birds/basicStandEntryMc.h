// The basic stand (`stand1Mc`), owned from the start.
#pragma once

#include "runtime/stage.h"

namespace wh {

class basicStandEntryMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"basicStandEntryMc", "1", "g2btn"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void useTap();
};

}  // namespace wh
