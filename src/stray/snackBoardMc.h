// The snack board in the garden: the four places where a snack can be put out, and the
// confirmation `kWin` for a place that already has one.
#pragma once

#include "runtime/stage.h"

namespace wh {

class gardenRoom;

class snackBoardMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"snackBoardMc", "2", "put1Mc"},  {"snackBoardMc", "2", "put2Mc"},
      {"snackBoardMc", "2", "put3Mc"},  {"snackBoardMc", "2", "put4Mc"},
      {"snackBoardMc", "2", "backBtn"}, {"snackBoardMc", "2", "kWin"},
  };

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

  rt::ParentLink<gardenRoom> garden_;  // asked on every tick while the board is open
};

}  // namespace wh
