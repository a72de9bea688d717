/*
 * Runs the open board on frame 2: a tapped place goes to the snack list if it is empty, or to the
 * `kWin` question if a snack is out. The tick closes the board when the main scene's `p` is no
 * longer 1. Both exits here pair `reSet` with `onBtn`, which answers the `offBtn` made on opening.
 */
#include "stray/snackBoardMc.h"

#include "house/gardenRoom.h"
#include "house/mainScene.h"
#include "stray/snackListMc.h"

namespace wh {

gardenRoom& snackBoardMc::garden() {
  return parentAs(garden_);
}

void snackBoardMc::frameAction(int frame) {
  stop();
  if (frame != 2) return;
  garden().main().offBtn();
  addTick(&snackBoardMc::onTick);
  for (int n = 1; n <= 4; ++n)
    attach(rt::EventType::Tap, {&child("put" + std::to_string(n) + "Mc"), 0},
           &snackBoardMc::placeTap);
  armBack(true);
}

// The question window also calls this, to switch the back button off while it is showing.
void snackBoardMc::armBack(bool on) {
  if (rt::Clip* back = findChild("backBtn")) {
    if (on)
      addTap(*back, &snackBoardMc::backTap);
    else
      removeTap(*back, &snackBoardMc::backTap);
  }
}

void snackBoardMc::onTick() {
  if (garden().main().p != 1) {
    reSet();
    garden().main().onBtn();
  }
}

void snackBoardMc::placeTap(rt::Event& e) {
  // "put2Mc" is place 2.
  const std::string& name = e.target ? e.target->name() : std::string();
  int n = name.size() == 6 && name[3] >= '1' && name[3] <= '4' ? name[3] - '0' : 0;
  if (!n) return;
  if (n != 2) services().audio.playEffect("ClickSE");  // place 2 is silent
  auto& window = garden().childAs<snackListMc>("oyatuWin");
  int snack = store().getInt32("item" + std::to_string(n) + "Set");
  // Set before either route, because the list opened through the question reads the same `iflag`.
  window.iflag = n;
  if (snack == 0)
    window.gotoAndStop("open");
  else
    child("kWin").gotoAndStop(2);
}

void snackBoardMc::backTap() {
  garden().main().onBtn();
  reSet();
}

// Undoes what frame 2 attached, before leaving that frame.
void snackBoardMc::reSet() {
  removeTick(&snackBoardMc::onTick);
  for (int n = 1; n <= 4; ++n)
    if (rt::Clip* put = findChild("put" + std::to_string(n) + "Mc"))
      detach(rt::EventType::Tap, {put, 0}, &snackBoardMc::placeTap);
  armBack(false);
  gotoAndStop(1);
}

}  // namespace wh
