// The picture of the seed in the feeder, shown as it appears.
#pragma once

#include "runtime/stage.h"

namespace wh {

class seedViewMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"seedViewMc", "1", "esaMc"},
  };

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
