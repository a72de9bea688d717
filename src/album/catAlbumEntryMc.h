// A kind's entry (`kindKMc`): unmet face, or met face with the new mark after a first visit.
#pragma once

#include "runtime/stage.h"

namespace wh {

class catAlbumEntryMc : public rt::Clip {
 public:
  int kind() const;

 protected:
  void frameAction(int frame) override;

 private:
  void onTap();
  int visits_ = 0;
};

}  // namespace wh
