// A member's story buttons: the stories their fondness has reached open, each marked until
// read.
#pragma once

#include "album/storyAlbumMc.h"

namespace wh {

class storyListMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void onTap(rt::Event& e);
  const storyAlbumMc::Member* member();
};

}  // namespace wh
