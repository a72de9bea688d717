// The main scene's level-up notice: the fanfare, the buttons hidden while it shows.
#pragma once

#include "runtime/stage.h"

namespace wh {

class loveNoticeMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"loveNoticeMc", "2", "loveUpWinMc"},
  };

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
