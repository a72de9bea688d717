// The title: a short picture sequence, then the decision where a start goes — the opening
// for a player who has not finished the tutorial, the house for everyone else, through the
// save upgrades for an older save.
#pragma once

#include "runtime/stage.h"

namespace wh {

class titleMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::LabelNeed kLabelNeeds[] = {
      {"titleMc", "upd"},
      {"titleMc", "upd2"},
  };

  static constexpr int kDecisionFrame = 24;
  static constexpr int kCurrentSaveLevel = 3;

 protected:
  void frameAction(int frame) override;

 private:
  void decide();
  void upgradeToLevel2();
  void upgradeToLevel3();
};

}  // namespace wh
