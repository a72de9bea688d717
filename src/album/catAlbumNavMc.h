// The page indicator with the arrows and the back button.
#pragma once

#include "runtime/stage.h"

namespace wh {

class catAlbumNavMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

}  // namespace wh
