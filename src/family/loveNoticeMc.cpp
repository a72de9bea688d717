/*
 * Frame 1 is the resting state with the buttons on; frame 2 moves the music clip, turns the
 * buttons off and plays the effect.
 */
#include "family/loveNoticeMc.h"

#include "house/mainScene.h"

namespace wh {

void loveNoticeMc::frameAction(int frame) {
  stop();
  rt::Clip& music = stage().root()->child("bgmc");
  auto& main = parentScene(*this);
  if (frame == 1) {
    music.gotoAndStop(1);
    main.onBtn();
  } else if (frame == 2) {
    music.gotoAndStop(2);
    main.offBtn();
    services().audio.playEffect("jinSE");
  }
}

}  // namespace wh
