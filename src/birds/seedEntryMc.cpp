/*
 * Sells one kind of seed: the clip's name gives the kind and so the price, and a release takes the
 * coins, stores the kind and closes the shop.
 */
#include "birds/seedEntryMc.h"

#include "birds/feederShopMc.h"
#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

int seedEntryMc::kind() const {
  return feederShopMc::digitOf(name(), 4);
}

void seedEntryMc::frameAction(int) {
  stop();
  scoin = feederShopMc::seedPrice(kind());
  attach(rt::EventType::Release, {&child("g1btn"), 0}, &seedEntryMc::buyRelease);
}

void seedEntryMc::buyRelease() {
  auto& shop = parentAs<feederShopMc>();
  mainScene& main = shop.main();
  // An exact balance is enough: 60 coins buy kind 3 and leave 0.
  if (main.coin >= scoin) {
    services().audio.playEffect("tyaSE");
    main.coin -= scoin;
    store().set("coin", main.coin);
    store().set("esa", kind());
    store().flush();
    detach(rt::EventType::Release, {&child("g1btn"), 0}, &seedEntryMc::buyRelease);
    shop.esaReSet();
  } else {
    services().audio.playEffect("buSE");
  }
}

}  // namespace wh
