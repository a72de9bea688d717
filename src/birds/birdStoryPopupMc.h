// The popup that tells a bird's story, closed by its button.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdStoryPopupMc : public rt::Clip {
 public:
  static constexpr int kOpeningEnd = 30;

 protected:
  void frameAction(int frame) override;

 private:
  void closeTap();
};

}  // namespace wh
