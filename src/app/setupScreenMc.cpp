/*
 * Shows the stored sound setting on its button, flips it on a tap, and leads back to the house or
 * to the tutorial. The store carries the setting to the music controller, which reads it again
 * when told to.
 */
#include "app/setupScreenMc.h"

#include "app/musicControllerMc.h"

namespace wh {
namespace {
void applySound(rt::Clip& from) {
  // The cast gives null if `bgmc` is of another class, and the volume is then left alone.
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
  // `off` is the state before the tap: if true, false is stored and the button goes to frame 1.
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

}  // namespace wh
