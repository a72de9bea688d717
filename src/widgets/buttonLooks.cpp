/*
 * Moves a button clip between its rest and pressed frames as the finger acts on it. Arriving on a
 * frame stops the clip, clears the look's handlers and arms the ones that frame needs. A press,
 * release or roll-out then detaches its own handler and goes to the other frame, which arms the
 * next set. The toggle look instead uses one tap handler for both frames.
 */
#include "widgets/buttonLooks.h"

namespace wh {

void buttonLookMc::disarm() {
  detach(rt::EventType::Press, {this, 0}, &buttonLookMc::onPress);
  detach(rt::EventType::Release, {this, 0}, &buttonLookMc::onRelease);
  detach(rt::EventType::RollOut, {this, 0}, &buttonLookMc::onRollOut);
}

void buttonLookMc::frameAction(int frame) {
  stop();
  // The pressed frame can arm both release and roll-out, but only the one that fired detaches
  // itself; this clears the other.
  disarm();
  if (frame == 1) {
    attach(rt::EventType::Press, {this, 0}, &buttonLookMc::onPress);
  } else {
    // Without this handler the look stays pressed when the finger lifts, until a roll-out returns
    // it to "off".
    if (look_.release) attach(rt::EventType::Release, {this, 0}, &buttonLookMc::onRelease);
    attach(rt::EventType::RollOut, {this, 0}, &buttonLookMc::onRollOut);
  }
}

void buttonLookMc::onPress() {
  detach(rt::EventType::Press, {this, 0}, &buttonLookMc::onPress);
  if (look_.click) services().audio.playEffect("ClickSE");
  gotoAndStop("on");
}

void buttonLookMc::onRelease() {
  detach(rt::EventType::Release, {this, 0}, &buttonLookMc::onRelease);
  gotoAndStop("off");
}

void buttonLookMc::onRollOut() {
  detach(rt::EventType::RollOut, {this, 0}, &buttonLookMc::onRollOut);
  gotoAndStop("off");
}

void toggleButtonMc::frameAction(int) {
  stop();
  addTap(*this, &toggleButtonMc::onTap);
}

void toggleButtonMc::onTap() {
  // One handler serves both frames: it flips to the other one.
  gotoAndStop(currentFrame() == 1 ? "on" : "off");
}

}  // namespace wh
