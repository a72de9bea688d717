// The story album: the family's fondness gauges on its top page, and for each member two
// pages of story buttons that unlock with fondness.
#pragma once

#include "widgets/pagerMc.h"

namespace wh {

class storyAlbumMc : public rt::Clip {
 public:
  // The member of a member page: its level key and read-mark prefix ("c4love", "ma").
  struct Member {
    const char* label;
    const char* levelKey;
    const char* markPrefix;
  };
  static const Member* memberFor(std::string_view label);

 protected:
  void frameAction(int frame) override;
};

class storyAlbumTopMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void disarm();
  void momTap();
  void dadTap();
  void daughterTap();
  void backTap();
};

class storyPagerMc : public pagerMc {
 protected:
  void frameAction(int frame) override;
};

class storyPageNavMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

class storyListMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void onTap(rt::Event& e);
  const storyAlbumMc::Member* member();
};

// A story viewer: frame 1 closed, frame N + 1 story N (its "pages" child shows page N). A
// viewer with a "title" field sets a story's first line there, bold, and its body below.
class storyViewerMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

// The close button clip on each frame of a story viewer.
class storyCloseMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void closeTap();
};

}  // namespace wh
