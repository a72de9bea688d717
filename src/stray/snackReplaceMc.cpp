/*
 * Asks before a snack is replaced, holding the board's back button off meanwhile. Either answer
 * closes the question and arms the button again; yes then opens the list, which fills the place
 * already in `iflag`, and no closes the board too.
 */
#include "stray/snackReplaceMc.h"

#include "house/gardenRoom.h"
#include "house/mainScene.h"
#include "stray/snackBoardMc.h"
#include "stray/snackListMc.h"

namespace wh {

snackBoardMc& snackReplaceMc::board() {
  return parentAs<snackBoardMc>();
}

void snackReplaceMc::frameAction(int frame) {
  stop();
  if (frame != 2) return;
  board().armBack(false);
  addTap(child("yesBtn"), &snackReplaceMc::yesTap);
  addTap(child("noBtn"), &snackReplaceMc::noTap);
}

void snackReplaceMc::close() {
  board().armBack(true);
  removeTap(child("yesBtn"), &snackReplaceMc::yesTap);
  removeTap(child("noBtn"), &snackReplaceMc::noTap);
  gotoAndStop(1);
}

void snackReplaceMc::yesTap() {
  close();
  board().garden().child("oyatuWin").gotoAndStop("open");
}

void snackReplaceMc::noTap() {
  close();
  board().garden().main().onBtn();
  board().reSet();
}

}  // namespace wh
