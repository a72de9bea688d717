// Bird N's entry (`emN`): locked until the bird has visited; a new mark until first opened.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdAlbumEntryMc : public rt::Clip {
 public:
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
