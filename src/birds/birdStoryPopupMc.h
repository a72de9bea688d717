// The popup that tells a bird's story, closed by its button.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdStoryPopupMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"birdStoryPopupMc", "30", "stMc"},
      {"birdStoryPopupMc", "30", "closeBtn"},
  };

  static constexpr int kOpeningEnd = 30;

 protected:
  void frameAction(int frame) override;

 private:
  void closeTap();
};

}  // namespace wh
