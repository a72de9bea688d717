// Bird N's entry (`emN`): locked until the bird has visited; a new mark until first opened.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdAlbumEntryMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"birdAlbumEntryMc", "2", "st1Btn"},
      {"birdAlbumEntryMc", "2", "newMc"},
  };

  int bird() const;
  void setUp();

 protected:
  void frameAction(int frame) override;

 private:
  void onTap();
  rt::IntList list_;
  int marker_ = -1;  // where the 0 stands in the list; negative when absent
};

}  // namespace wh
