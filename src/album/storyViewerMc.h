// A story viewer: frame 1 closed, frame N + 1 story N (its "pages" child shows page N). A
// viewer with a "title" field sets a story's first line there, bold, and its body below.
#pragma once

#include "runtime/stage.h"

namespace wh {

class storyViewerMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
