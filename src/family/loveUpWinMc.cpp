/*
 * Stops at the end of its opening, shows the stored level as a frame of stMc, and closes by
 * sending the parent back to frame 1.
 */
#include "family/loveUpWinMc.h"

#include "family/fondness.h"

namespace wh {

void loveUpWinMc::frameAction(int frame) {
  if (frame != kOpeningEnd) return;  // the opening plays by itself
  stop();
  int m = parent() ? memberOfNotice(parent()->name()) : 0;
  child("stMc").gotoAndStop(store().getInt32(loveKey(m, "love")));
  addTap(child("closeBtn"), &loveUpWinMc::closeTap);
}

void loveUpWinMc::closeTap() {
  removeTap(child("closeBtn"), &loveUpWinMc::closeTap);
  parent()->gotoAndStop(1);
}

}  // namespace wh
