#include "app/setupScreenMc.h"

#include "app/musicControllerMc.h"

namespace wh {
namespace {
void applySound(rt::Clip& from) {
  if (auto* music = dynamic_cast<musicControllerMc*>(&from.stage().root()->child("bgmc")))
    music->SoundSwich();
}
}  // namespace

void setupScreenMc::frameAction(int) {
  stop();
  addTap(child("backBtn"), &setupScreenMc::backTap);
  sound = store().getBool("soundd");
  child("myuBtn").gotoAndStop(sound ? 2 : 1);
  addTap(child("myuBtn"), &setupScreenMc::soundTap);
  addTap(child("tyutBtn"), &setupScreenMc::tutorialTap);
}

void setupScreenMc::syoukyo() {
  removeTap(child("backBtn"), &setupScreenMc::backTap);
  removeTap(child("myuBtn"), &setupScreenMc::soundTap);
}

void setupScreenMc::soundTap() {
  bool off = store().getBool("soundd");
  store().set("soundd", !off);
  store().flush();
  sound = !off;
  child("myuBtn").gotoAndStop(off ? 1 : 2);
  applySound(*this);
}

void setupScreenMc::backTap() {
  syoukyo();
  stage().root()->gotoAndStop("game");
}

void setupScreenMc::tutorialTap() {
  syoukyo();
  stage().root()->gotoAndStop("tyut");
}

void tutorialScreenMc::frameAction(int) {
  stop();
  ft = store().getBool("ft");
  flag = 1;
  showPage(1);
  if (!ft) {
    // The first run goes forward only.
    child("backBtn").setVisible(false);
    child("leftBtn").setVisible(false);
  }
  addTap(child("rightBtn"), &tutorialScreenMc::rightTap);
  addTap(child("leftBtn"), &tutorialScreenMc::leftTap);
  addTap(child("backBtn"), &tutorialScreenMc::backTap);
}

void tutorialScreenMc::showPage(int k) {
  child("tsMC").gotoAndStop(k);
  child("ss").gotoAndStop(k);
}

void tutorialScreenMc::Reset() {
  removeTap(child("backBtn"), &tutorialScreenMc::backTap);
  removeTap(child("leftBtn"), &tutorialScreenMc::leftTap);
  removeTap(child("rightBtn"), &tutorialScreenMc::rightTap);
}

void tutorialScreenMc::rightTap() {
  ++flag;
  if (flag >= kPages + 1) {
    if (!ft) {
      store().set("ft", true);
      store().flush();
      stage().root()->gotoAndStop("game");
      return;
    }
    flag = 1;
  }
  showPage(flag);
}

void tutorialScreenMc::leftTap() {
  // Hidden on the first run; a hidden clip takes no finger, so this is the replay's ring.
  if (--flag <= 0) flag = kPages;
  showPage(flag);
}

void tutorialScreenMc::backTap() {
  Reset();
  stage().root()->gotoAndStop("setup");
}

std::optional<rt::Value> tutorialScreenMc::property(std::string_view name) const {
  if (name == "flag") return rt::Value(flag);
  if (name == "ft") return rt::Value(ft);
  return std::nullopt;
}

}  // namespace wh
