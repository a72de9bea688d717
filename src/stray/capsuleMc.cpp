/*
 * Plays one capsule turn: `answer` picks normal or rare and starts the clip, the frame actions
 * dress the capsule and then reveal the snack, and `settle` books the snack if the window goes
 * away first. `pending_` joins the two paths: `drawAndCount` clears it, so a paid turn adds one
 * snack whichever path comes first.
 */
#include "stray/capsuleMc.h"

#include "house/mainScene.h"
#include "stray/capsuleWinMc.h"
#include "stray/snackCatalogue.h"

namespace wh {

void capsuleMc::frameAction(int frame) {
  if (frame == 1) {
    stop();
  } else if (frame == kShotFrame) {
    rt::Clip& fuda = child("fuda");
    fuda.setVisible(false);
    child("tamaMc").gotoAndStop(flag == 2 ? 2 : 1);
    if (flag == 2) fuda.gotoAndStop(2);
    services().audio.playEffect("shotSE");
  } else if (frame == kLastFrame) {
    stop();
    child("fuda").setVisible(true);
    if (pending_) {
      // The draw is a list position from 0, and position 0 has its picture on frame 2.
      int n = drawAndCount();
      child(flag == 2 ? "oyatuRmc" : "oyatuMc").gotoAndStop(n + 2);
      showName(flag == 2, n);
    }
    // The machine beside the window can be tapped mid-turn, which sends the window back to
    // "open", where there is no result button.
    if (auto* window = dynamic_cast<capsuleWinMc*>(parent()))
      if (rt::Clip* dismiss = window->findChild("close2Btn")) dismiss->setVisible(true);
    services().audio.playEffect("ponSE");
  }
}

void capsuleMc::answer(int percent) {
  flag = services().random.random() < percent / 100.0 ? 1 : 2;
  pending_ = true;
  gotoAndPlay(2);
}

int capsuleMc::drawAndCount() {
  pending_ = false;
  bool rare = flag == 2;
  int n = draw_.draw(services().random, rare ? kRareKinds : kNormalKinds, 0);
  changeSnackCount(store(), rare, n, +1);
  // `changeSnackCount` leaves writing the store to its caller.
  store().flush();
  return n;
}

void capsuleMc::showName(bool rare, int position) {
  // Turns a list position into a snack number: normal position 3 is 4 (n4Mc), rare position 3 is
  // 12 + 1 + 3 = 16 (r4Mc).
  const SnackKind* kind = snackByNumber(rare ? kNormalKinds + 1 + position : position + 1);
  const std::string* name =
      kind ? stage().data().text(std::string(kind->entry) + ".name") : nullptr;
  static_cast<rt::TextField&>(child("nameTxt")).setText(name ? *name : "");
}

void capsuleMc::settle() {
  if (pending_) drawAndCount();
}

std::optional<rt::Value> capsuleMc::property(std::string_view name) const {
  if (name == "flag") return rt::Value(flag);
  return std::nullopt;
}

}  // namespace wh
