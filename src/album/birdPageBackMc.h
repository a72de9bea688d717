// A bird's page's back button: to the bird album's top page.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdPageBackMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

}  // namespace wh
