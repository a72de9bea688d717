// The new-game step on the opening screen: the starting values of a new player.
#pragma once

#include "runtime/stage.h"

namespace wh {

class newGameMc : public rt::Clip {
 public:
  // Writes every value of the new-game table into the store (not yet flushed).
  static void writeNewGame(rt::SaveStore& store);

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
