// The story album's top page: a member's gauge opens their stories; back to the menu.
#pragma once

#include "runtime/stage.h"

namespace wh {

class storyAlbumTopMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"storyAlbumTopMc", "1", "em1"},
      {"storyAlbumTopMc", "1", "em2"},
      {"storyAlbumTopMc", "1", "em3"},
      {"storyAlbumTopMc", "1", "backBtn"},
  };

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
