// The story album: the family's fondness gauges on its top page, and for each member two
// pages of story buttons that unlock with fondness.
#pragma once

#include "widgets/pagerMc.h"

namespace wh {

class storyAlbumMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"storyAlbumMc", "top", "storyAlbumTopMc"},
  };
  static constexpr rt::LabelNeed kLabelNeeds[] = {
      {"storyAlbumMc", "top"},
      {"storyAlbumMc", "mama"},
      {"storyAlbumMc", "papa"},
      {"storyAlbumMc", "musume"},
  };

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

}  // namespace wh
