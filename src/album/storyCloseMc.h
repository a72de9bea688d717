// The close button clip on each frame of a story viewer.
#pragma once

#include "runtime/stage.h"

namespace wh {

class storyCloseMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void closeTap();
};

}  // namespace wh
