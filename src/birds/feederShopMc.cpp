/*
 * Runs the feeder shop as a clip whose frames are its screens: closed at frame 1, then a menu, a
 * question before seed, the stands and the seeds. Arriving at a screen arms its buttons, and the
 * shop's own tap handlers disarm them before they jump.
 */
#include "birds/feederShopMc.h"

#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

// `at` counts from zero, past the prefix: index 5 of "stand4Mc" gives 4, index 4 of "seed3Mc"
// gives 3. A name too short, or a character outside 1..6, gives 0.
int feederShopMc::digitOf(const std::string& name, size_t at) {
  return name.size() > at && name[at] >= '1' && name[at] <= '6' ? name[at] - '0' : 0;
}

int feederShopMc::seedPrice(int kind) {
  switch (kind) {
    case 2:
      return 30;
    case 3:
      return 60;
    case 4:
      return 120;
  }
  return 0;
}

mainScene& feederShopMc::main() {
  return parentScene(*this);
}

// A button that isn't found is skipped. Turning a tap off needs the same method that turned it on.
void feederShopMc::arm(const char* button, void (feederShopMc::*fn)(), bool on) {
  rt::Clip* b = findChild(button);
  if (!b) return;
  if (on)
    addTap(*b, fn);
  else
    removeTap(*b, fn);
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
    // Read before the buttons are armed, because esaTap() chooses its screen by it.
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

// Unlike the other two resets this one also closes the shop; a seed entry calls it after a sale.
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
  // A stored 0 or 1 goes straight to the seeds; 2 or more, such as 3, asks first.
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

void feederShopMc::close3Tap() {
  esaReSet();
}

std::optional<rt::Value> feederShopMc::property(std::string_view name) const {
  if (name == "i") return rt::Value(i);
  return std::nullopt;
}

// --- stands

}  // namespace wh
