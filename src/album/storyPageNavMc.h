// The story pages' arrows and back button: to the story album's top page.
#pragma once

#include "runtime/stage.h"

namespace wh {

class storyPageNavMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

}  // namespace wh
