// The settings screen (sound on and off, the tutorial again) and the tutorial screen, which
// runs forward only on the first run and as a ring of pages when replayed.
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

class tutorialScreenMc : public rt::Clip {
 public:
  static constexpr int kPages = 15;
  bool ft = false;
  int flag = 1;  // the page shown
  void Reset();
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void showPage(int k);
  void rightTap();
  void leftTap();
  void backTap();
};

}  // namespace wh
