// The bird album: the six birds met at the feeder and the stories they told.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdAlbumMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"birdAlbumMc", "top", "birdAlbumTopMc"},
      {"birdAlbumMc", "tori1", "birdStoryListMc"},
      {"birdAlbumMc", "tori1", "birdPageBackMc"},
      {"birdAlbumMc", "tori1", "storyMc"},
  };
  static constexpr rt::LabelNeed kLabelNeeds[] = {
      {"birdAlbumMc", "top"},
      {"birdAlbumMc", "tori1"},
      {"birdAlbumMc", "tori6"},
  };

  // The bird of a page label "tori1" … "tori6", or 0.
  static int birdOfLabel(std::string_view label);
  // The save key of the stories bird N told: ftori1 … ftori6.
  static std::string listKey(int bird);

 protected:
  void frameAction(int) override { stop(); }
};

}  // namespace wh
