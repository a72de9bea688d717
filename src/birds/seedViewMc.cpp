/*
 * Shows the stored seed kind as a frame, with anything below 1 shown as frame 1.
 */
#include "birds/seedViewMc.h"

#include "birds/feederShopMc.h"
#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

void seedViewMc::frameAction(int) {
  stop();
  int esa = store().getInt32("esa");
  child("esaMc").gotoAndStop(esa < 1 ? 1 : esa);
}

}  // namespace wh
