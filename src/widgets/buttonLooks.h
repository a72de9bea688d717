// The five button looks: clips that give their own press feedback ("off" at rest, "on"
// pressed) and, most of them, the click sound. The screen that holds a button adds its own
// tap handler to the same clip; the look never calls the screen.
//
// Each frame arms its own handlers on arrival; a handler disarms itself when it fires.
#pragma once

#include "runtime/stage.h"

namespace wh {

class buttonLookMc : public rt::Clip {
 protected:
  struct Look {
    bool click;    // ClickSE on press
    bool release;  // a release shows "off" (press-and-release looks)
  };
  explicit buttonLookMc(Look look) : look_(look) {}
  void frameAction(int frame) override;

 private:
  void onPress();
  void onRelease();
  void onRollOut();
  void disarm();
  Look look_;
};

class clickButtonMc : public buttonLookMc {
 public:
  clickButtonMc() : buttonLookMc({true, true}) {}
};
class quietButtonMc : public buttonLookMc {
 public:
  quietButtonMc() : buttonLookMc({false, true}) {}
};
// Stays pressed after the finger lifts, until it rolls out. Holds a new mark `newMc`.
class markButtonMc : public buttonLookMc {
 public:
  markButtonMc() : buttonLookMc({true, false}) {}
};
class holdButtonMc : public buttonLookMc {
 public:
  holdButtonMc() : buttonLookMc({true, false}) {}
};

class toggleButtonMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void onTap();
};

}  // namespace wh
