// The picture of the stand in use, shown as it appears.
#pragma once

#include "runtime/stage.h"

namespace wh {

class standViewMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"standViewMc", "1", "daiMc"},
  };

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
