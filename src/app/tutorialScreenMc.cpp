/*
 * Steps through the pages, with `flag` as the current page and `ft` deciding what the ends do.
 * `ft` is read once on entry, so the mode holds for the whole visit. Both page clips are moved
 * together by `showPage`.
 */
#include "app/tutorialScreenMc.h"

namespace wh {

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
  // From page 15 `flag` becomes 16: the first run then ends in the house, while a replay returns
  // to page 1.
  if (flag >= kPages + 1) {
    if (!ft) {
      store().set("ft", true);
      // Saved before leaving, because titleMc sends a player without `ft` to the opening again.
      store().flush();
      stage().root()->gotoAndStop("game");
      return;
    }
    flag = 1;
  }
  showPage(flag);
}

// From page 1 the count drops to 0 and becomes 15.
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
