// The garden's story popup holder (`storyMc`): which of the visiting bird's five stories
// it shows.
#pragma once

#include "runtime/stage.h"

namespace wh {

class gardenStoryMc : public rt::Clip {
 public:
  int stflag = 1;  // the story 1..5 to show
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
