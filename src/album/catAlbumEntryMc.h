// A kind's entry (`kindKMc`): unmet face, or met face with the new mark after a first visit.
#pragma once

#include "runtime/stage.h"

namespace wh {

class catAlbumEntryMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"catAlbumEntryMc", "2", "st1Btn"},
      {"catAlbumEntryMc", "2", "newMc"},
  };

  int kind() const;

 protected:
  void frameAction(int frame) override;

 private:
  void onTap();
  int visits_ = 0;
};

}  // namespace wh
