// The close button clip on each frame of a story viewer.
#pragma once

#include "runtime/stage.h"

namespace wh {

class storyCloseMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"storyCloseMc", "1", "closeBtn"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void closeTap();
};

}  // namespace wh
