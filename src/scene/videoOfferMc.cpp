#include "scene/videoOfferMc.h"

#include "scene/gameSceneMc.h"

namespace wh {

void videoOfferMc::frameAction(int frame) {
  stop();
  if (frame != 1) {
    gotoAndStop(1);
    return;
  }
  stage().root()->child("bgmc").gotoAndStop(1);
  auto& main = parent()->parentAs<gameSceneMc>();
  main.onBtn();
  main.mflag = false;
}

}  // namespace wh
