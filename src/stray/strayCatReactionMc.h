// A stray cat's reaction (the `cat` on frame K of a slot's `catMc`): "off" still, "on" the
// reaction, which counts the visit, pays the coins and plays the kind's sound.
#pragma once

#include "runtime/stage.h"

namespace wh {

class strayCatReactionMc : public rt::Clip {
 public:
  struct Row {
    int coins;
    const char* sound;
  };
  // The reaction of stray-cat kind 1..30, or none.
  static const Row* rowFor(int kind);

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
