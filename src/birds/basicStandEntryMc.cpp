/*
 * A tap on the button puts stand 1 in use: it drops its own handler, saves `dai` as 1 and closes
 * the shop.
 */
#include "birds/basicStandEntryMc.h"

#include "birds/feederShopMc.h"
#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

void basicStandEntryMc::frameAction(int) {
  stop();
  addTap(child("g2btn"), &basicStandEntryMc::useTap);
}

void basicStandEntryMc::useTap() {
  removeTap(child("g2btn"), &basicStandEntryMc::useTap);
  store().set("dai", 1);
  store().flush();
  parentAs<feederShopMc>().close();
}

// --- seed

}  // namespace wh
