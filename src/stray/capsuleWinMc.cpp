#include "stray/capsuleWinMc.h"

#include "house/mainScene.h"
#include "stray/capsuleMc.h"
#include "stray/snackCatalogue.h"

namespace wh {

mainScene& capsuleWinMc::main() {
  if (!main_ || !parent()) main_ = ancestor<mainScene>();
  if (main_) return *main_;
  return parentScene(*parent());  // fails loudly
}

void capsuleWinMc::frameAction(int frame) {
  stop();
  if (frame == 1) {
    main().on2Btn();
  } else if (frame == *classData().labelFrame("open")) {
    coin = main().coin;
    scoin = kPrice;
    main().off2Btn();
    attach(rt::EventType::Release, {&child("g1btn"), 0}, &capsuleWinMc::crankRelease);
    addTap(child("closeBtn"), &capsuleWinMc::closeTap);
    addTick(&capsuleWinMc::onTick);
  } else if (frame == *classData().labelFrame("h1")) {
    rt::Clip& dismiss = child("close2Btn");
    dismiss.setVisible(false);
    childAs<capsuleMc>("gatya").answer(kNormalPercent);
    addTap(dismiss, &capsuleWinMc::dismissTap);
  }
}

void capsuleWinMc::onTick() {
  if (main().p != 4) close();
}

void capsuleWinMc::crankRelease() {
  // The room's coin spots show past the window's edges and may have paid since it opened: the
  // turn is paid from the balance as it is now, or those coins would be lost.
  coin = main().coin;
  if (coin >= scoin) {
    detach(rt::EventType::Release, {&child("g1btn"), 0}, &capsuleWinMc::crankRelease);
    services().audio.playEffect("tyaSE");
    main().coin = coin - scoin;
    store().set("coin", coin - scoin);
    store().flush();
    gotoAndStop("h1");
  } else {
    services().audio.playEffect("buSE");
  }
}

void capsuleWinMc::dismissTap() {
  removeTap(child("close2Btn"), &capsuleWinMc::dismissTap);
  child("gatya").gotoAndStop(1);
  gotoAndStop("open");
}

void capsuleWinMc::close() {
  removeTick(&capsuleWinMc::onTick);
  if (rt::Clip* c = findChild("closeBtn")) removeTap(*c, &capsuleWinMc::closeTap);
  // A paid turn always brings its snack, also when the window closes before it dropped.
  if (auto* gatya = dynamic_cast<capsuleMc*>(findChild("gatya"))) gatya->settle();
  gotoAndStop(1);
}

void capsuleWinMc::leaving() {
  // The room is rebuilt with the window open (the app came back to the front): the turn that
  // was paid for still counts.
  if (auto* gatya = dynamic_cast<capsuleMc*>(findChild("gatya"))) gatya->settle();
}

std::optional<rt::Value> capsuleWinMc::property(std::string_view name) const {
  if (name == "coin") return rt::Value(coin);
  if (name == "scoin") return rt::Value(scoin);
  return std::nullopt;
}

}  // namespace wh
