// The page indicator with the arrows and the back button.
#pragma once

#include "runtime/stage.h"

namespace wh {

class catAlbumNavMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"catAlbumNavMc", "1", "leftBtn"},
      {"catAlbumNavMc", "1", "rightBtn"},
      {"catAlbumNavMc", "1", "backBtn"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

}  // namespace wh
