/*
 * Stops on each frame it enters: frame 1 sends the root's bgmc to its first frame and calls
 * onBtn(), other frames play a sound.
 */
#include "birds/gardenStoryMc.h"

#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

void gardenStoryMc::frameAction(int frame) {
  stop();
  if (frame == 1) {
    stage().root()->child("bgmc").gotoAndStop(1);
    parentAs<gardenRoom>().main().onBtn();
  } else {
    services().audio.playEffect("jinSE");
  }
}

std::optional<rt::Value> gardenStoryMc::property(std::string_view name) const {
  if (name == "stflag") return rt::Value(stflag);
  return std::nullopt;
}

}  // namespace wh
