// A member's fondness gauge on the story album: points and level.
#pragma once

#include "runtime/stage.h"

namespace wh {

class loveGaugeMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"loveGaugeMc", "1", "hpText"},
      {"loveGaugeMc", "1", "shinText"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void show();
};

}  // namespace wh
