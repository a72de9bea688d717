// A page's profile clip: frame j + 1 is the page's j-th kind, with its visits.
#pragma once

#include "runtime/stage.h"

namespace wh {

class catProfileMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"catProfileMc", "2", "kaiText"},
  };

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
