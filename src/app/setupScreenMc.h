// The settings screen: sound on and off, the tutorial again.
#pragma once

#include "runtime/stage.h"

namespace wh {

class setupScreenMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"setupScreenMc", "1", "backBtn"},
      {"setupScreenMc", "1", "myuBtn"},
      {"setupScreenMc", "1", "tyutBtn"},
  };

  bool sound = false;
  void syoukyo();

 protected:
  void frameAction(int frame) override;

 private:
  void soundTap();
  void backTap();
  void tutorialTap();
};

}  // namespace wh
