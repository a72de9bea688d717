// A bird's stories in the bird album: the ones it told open, each marked until read.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdStoryListMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void onTap(rt::Event& e);
  int bird();
};

}  // namespace wh
