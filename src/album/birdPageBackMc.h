// A bird's page's back button: to the bird album's top page.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdPageBackMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"birdPageBackMc", "1", "backBtn"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

}  // namespace wh
