// The settings screen: sound on and off, the tutorial again.
#pragma once

#include "runtime/stage.h"

namespace wh {

class setupScreenMc : public rt::Clip {
 public:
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
