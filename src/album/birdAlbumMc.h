// The bird album: the six birds met at the feeder and the stories they told.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdAlbumMc : public rt::Clip {
 public:
  // The bird of a page label "tori1" … "tori6", or 0.
  static int birdOfLabel(std::string_view label);
  // The save key of the stories bird N told: ftori1 … ftori6.
  static std::string listKey(int bird);

 protected:
  void frameAction(int) override { stop(); }
};

}  // namespace wh
