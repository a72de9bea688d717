/*
 * Shows the stand in use by sending daiMc to the stored level's frame.
 */
#include "birds/standViewMc.h"

#include "birds/feederShopMc.h"
#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

void standViewMc::frameAction(int) {
  stop();
  child("daiMc").gotoAndStop(store().getInt32("dai"));
}

}  // namespace wh
