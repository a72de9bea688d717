// The snack board in the garden: the four places where a snack can be put out, and the
// confirmation `kWin` for a place that already has one.
#pragma once

#include "runtime/stage.h"

namespace wh {

class gardenRoom;

class snackBoardMc : public rt::Clip {
 public:
  void reSet();  // close the board

 protected:
  void frameAction(int frame) override;

 private:
  friend class snackReplaceMc;
  void onTick();
  void placeTap(rt::Event& e);
  void backTap();
  void armBack(bool on);
  gardenRoom& garden();
};

}  // namespace wh
