// The bird album's top page: its back button leads to the play screen.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdAlbumTopMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"birdAlbumTopMc", "1", "backBtn"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

}  // namespace wh
