// The two pages of a member's stories, swiped or turned with the arrows.
#pragma once

#include "widgets/pagerMc.h"

namespace wh {

class storyPagerMc : public pagerMc {
 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
