#include "birds/feederShopMc.h"

#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {
namespace {

// "stand4Mc" and "seed3Mc" carry their level or kind in the name.
int digitOf(const std::string& name, size_t at) {
  return name.size() > at && name[at] >= '1' && name[at] <= '6' ? name[at] - '0' : 0;
}

}  // namespace

int feederShopMc::seedPrice(int kind) {
  switch (kind) {
    case 2: return 30;
    case 3: return 60;
    case 4: return 120;
  }
  return 0;
}

mainScene& feederShopMc::main() { return parentScene(*this); }

void feederShopMc::arm(const char* button, void (feederShopMc::*fn)(), bool on) {
  rt::Clip* b = findChild(button);
  if (!b) return;
  if (on) addTap(*b, fn);
  else removeTap(*b, fn);
}

void feederShopMc::frameAction(int frame) {
  stop();
  const rt::ClassData& l = classData();
  if (frame == 1) {
    main().on2Btn();
    // Refresh the garden's feeder (it sets itself up again from frame 2).
    main().child("room1").child("bsetBtn").gotoAndStop(2);
  } else if (frame == *l.labelFrame("main")) {
    main().off2Btn();
    i = store().getInt32("esa");
    arm("daiBtn", &feederShopMc::daiTap, true);
    arm("esaBtn", &feederShopMc::esaTap, true);
    arm("closeBtn", &feederShopMc::closeTap, true);
  } else if (frame == *l.labelFrame("esak")) {
    arm("yesBtn", &feederShopMc::yesTap, true);
    arm("noBtn", &feederShopMc::noTap, true);
  } else if (frame == *l.labelFrame("dai")) {
    arm("close2Btn", &feederShopMc::close2Tap, true);
  } else if (frame == *l.labelFrame("esa")) {
    arm("close3Btn", &feederShopMc::close3Tap, true);
  }
}

void feederShopMc::mainReSet() {
  arm("daiBtn", &feederShopMc::daiTap, false);
  arm("esaBtn", &feederShopMc::esaTap, false);
  arm("closeBtn", &feederShopMc::closeTap, false);
}

void feederShopMc::esakReSet() {
  arm("yesBtn", &feederShopMc::yesTap, false);
  arm("noBtn", &feederShopMc::noTap, false);
}

void feederShopMc::esaReSet() {
  arm("close3Btn", &feederShopMc::close3Tap, false);
  close();
}

void feederShopMc::daiTap() {
  mainReSet();
  gotoAndStop("dai");
}

void feederShopMc::esaTap() {
  mainReSet();
  gotoAndStop(i <= 1 ? "esa" : "esak");
}

void feederShopMc::closeTap() {
  mainReSet();
  close();
}

void feederShopMc::yesTap() {
  esakReSet();
  gotoAndStop("esa");
}

void feederShopMc::noTap() {
  esakReSet();
  gotoAndStop("main");
}

void feederShopMc::close2Tap() {
  arm("close2Btn", &feederShopMc::close2Tap, false);
  close();
}

void feederShopMc::close3Tap() { esaReSet(); }

std::optional<rt::Value> feederShopMc::property(std::string_view name) const {
  if (name == "i") return rt::Value(i);
  return std::nullopt;
}

// --- stands

int standEntryMc::level() const { return digitOf(name(), 5); }

feederShopMc& standEntryMc::shop() { return parentAs<feederShopMc>(); }

rt::Clip& standEntryMc::confirm() { return shop().child("buyWin"); }

void standEntryMc::frameAction(int frame) {
  stop();
  const int n = level();
  scoin = feederShopMc::kStandPriceStep * n;
  if (frame == 1) {
    if (store().getBool("dai" + std::to_string(n))) gotoAndStop(3);
    else addTap(child("g1btn"), &standEntryMc::buyTap);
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

int seedEntryMc::kind() const { return digitOf(name(), 4); }

void seedEntryMc::frameAction(int) {
  stop();
  scoin = feederShopMc::seedPrice(kind());
  attach(rt::EventType::Release, {&child("g1btn"), 0}, &seedEntryMc::buyRelease);
}

void seedEntryMc::buyRelease() {
  auto& shop = parentAs<feederShopMc>();
  mainScene& main = shop.main();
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

void standViewMc::frameAction(int) {
  stop();
  child("daiMc").gotoAndStop(store().getInt32("dai"));
}

void seedViewMc::frameAction(int) {
  stop();
  int esa = store().getInt32("esa");
  child("esaMc").gotoAndStop(esa < 1 ? 1 : esa);
}

}  // namespace wh
