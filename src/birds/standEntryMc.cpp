/*
 * Sells one stand and lets the player choose it, its frames being its states: 1 for sale, 2
 * waiting on the shop's buyWin box, 3 owned. The level in the clip's name sets both price and
 * store key: stand 4 costs 400 and is owned under "dai4", while plain "dai" holds the level in
 * use.
 */
#include "birds/standEntryMc.h"

#include "birds/feederShopMc.h"
#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

int standEntryMc::level() const {
  return feederShopMc::digitOf(name(), 5);
}

feederShopMc& standEntryMc::shop() {
  return parentAs<feederShopMc>();
}

rt::Clip& standEntryMc::confirm() {
  return shop().child("buyWin");
}

void standEntryMc::frameAction(int frame) {
  stop();
  const int n = level();
  scoin = feederShopMc::kStandPriceStep * n;
  if (frame == 1) {
    // Checked on each arrival at frame 1, so yesTap() needs only to store the purchase and come
    // back here.
    if (store().getBool("dai" + std::to_string(n)))
      gotoAndStop(3);
    else
      addTap(child("g1btn"), &standEntryMc::buyTap);
  } else if (frame == 2) {
    addTap(confirm().child("yesBtn"), &standEntryMc::yesTap);
    addTap(confirm().child("noBtn"), &standEntryMc::noTap);
  } else if (frame == 3) {
    addTap(child("g2btn"), &standEntryMc::useTap);
  }
}

void standEntryMc::buyTap() {
  if (shop().main().coin >= scoin) {
    removeTap(child("g1btn"), &standEntryMc::buyTap);
    rt::Clip& ask = confirm();
    ask.gotoAndStop(2);
    ask.child("daiMc").gotoAndStop(level());
    gotoAndStop(2);
  } else {
    services().audio.playEffect("buSE");
  }
}

// The stands share one box, so these handlers must come off before it closes; left on, a Yes meant
// for another stand would charge for this one too.
void standEntryMc::disarmConfirm() {
  removeTap(confirm().child("yesBtn"), &standEntryMc::yesTap);
  removeTap(confirm().child("noBtn"), &standEntryMc::noTap);
}

void standEntryMc::yesTap() {
  disarmConfirm();
  services().audio.playEffect("tyaSE");
  mainScene& main = shop().main();
  main.coin -= scoin;
  store().set("coin", main.coin);
  store().set("dai" + std::to_string(level()), true);
  store().flush();
  confirm().gotoAndStop(1);
  gotoAndStop(1);  // bought: it goes on to its owned frame
}

void standEntryMc::noTap() {
  disarmConfirm();
  confirm().gotoAndStop(1);
  gotoAndStop(1);
}

void standEntryMc::useTap() {
  removeTap(child("g2btn"), &standEntryMc::useTap);
  store().set("dai", level());
  store().flush();
  shop().close();
}

}  // namespace wh
