// A bird's stories in the bird album: the ones it told open, each marked until read.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdStoryListMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"birdStoryListMc", "1", "st1Btn"},
      {"birdStoryListMc", "1", "st5Btn"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void onTap(rt::Event& e);
  int bird();
};

}  // namespace wh
