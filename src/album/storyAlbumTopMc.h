// The story album's top page: a member's gauge opens their stories; back to the menu.
#pragma once

#include "runtime/stage.h"

namespace wh {

class storyAlbumTopMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void disarm();
  void momTap();
  void dadTap();
  void daughterTap();
  void backTap();
};

}  // namespace wh
