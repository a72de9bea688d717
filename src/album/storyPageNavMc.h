// The story pages' arrows and back button: to the story album's top page.
#pragma once

#include "runtime/stage.h"

namespace wh {

class storyPageNavMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"storyPageNavMc", "1", "rightBtn"},
      {"storyPageNavMc", "1", "leftBtn"},
      {"storyPageNavMc", "1", "backBtn"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

}  // namespace wh
