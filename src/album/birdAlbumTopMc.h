// The bird album's top page: its back button leads to the play screen.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdAlbumTopMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

}  // namespace wh
