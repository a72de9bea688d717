#include "app/titleMc.h"

namespace wh {

void titleMc::frameAction(int frame) {
  if (frame == kDecisionFrame) return decide();
  if (frame == *classData().labelFrame("upd")) return upgradeToLevel2();
  if (frame == *classData().labelFrame("upd2")) return upgradeToLevel3();
}

void titleMc::decide() {
  stop();
  services().audio.setAmbientMode();
  bool ft = store().getBool("ft");
  int upd = store().getInt32("upd");
  if (!ft) {
    // A new game is made at the current save level.
    store().set("upd", kCurrentSaveLevel);
    store().flush();
    stage().root()->gotoAndStop("op");
  } else if (upd >= kCurrentSaveLevel) {
    stage().root()->gotoAndStop("game");
  } else if (upd == 2) {
    gotoAndStop("upd2");
  } else {
    gotoAndStop("upd");
  }
}

void titleMc::upgradeToLevel2() {
  stop();
  // Birds 4 to 6 came with level 2: they start with no stories met.
  for (const char* key : {"ftori4", "ftori5", "ftori6"}) store().set(key, rt::IntList{});
  store().set("upd", 2);
  store().flush();
  gotoAndStop("upd2");
}

void titleMc::upgradeToLevel3() {
  stop();
  store().set("upd", kCurrentSaveLevel);
  store().flush();
  stage().root()->gotoAndStop("game");
}

}  // namespace wh
