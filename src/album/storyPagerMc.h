// The two pages of a member's stories, swiped or turned with the arrows.
#pragma once

#include "widgets/pagerMc.h"

namespace wh {

class storyPagerMc : public pagerMc {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"storyPagerMc", "1", "room1"},
      {"storyPagerMc", "1", "room2"},
      {"storyPagerMc", "1", "ss"},
  };

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
