/*
 * Shows one kind's stock and, on a tap, puts one of its snacks out at the place in the window's
 * `iflag`. The tap lowers the count, draws the visiting cat, stores both with the waiting time,
 * has the garden slot re-read its keys and closes the list.
 */
#include "stray/snackEntryMc.h"

#include <algorithm>

#include "house/gardenRoom.h"
#include "stray/snackCatalogue.h"
#include "stray/snackListMc.h"
#include "stray/strayCatSlotMc.h"

namespace wh {

void snackEntryMc::frameAction(int) {
  stop();
  // The class name picks the catalogue row; without one the entry gets no count and no tap.
  kind_ = snackByEntry(className());
  if (!kind_) return;
  static_cast<rt::TextField&>(child("numTxt"))
      .setText(std::to_string(snackCount(store(), kind_->rare, kind_->position)));
  addTap(child("oyatuBtn"), &snackEntryMc::putOut);
}

void snackEntryMc::putOut() {
  removeTap(child("oyatuBtn"), &snackEntryMc::putOut);  // one snack per entry
  auto& window = parentAs<snackListMc>();
  rt::SaveStore& s = store();
  changeSnackCount(s, kind_->rare, kind_->position, -1);

  int drawn = 1;
  int count = kind_->visitorCount();
  if (count == 4)
    drawn = draw_.draw(services().random, 5, 0);
  else if (count == 2)
    drawn = draw_.draw(services().random, 3, 0);
  // `drawn` counts from 1: for n1Mc, 3 picks `visitors[2]`, cat kind 13.
  int visitor = kind_->visitors[static_cast<size_t>(drawn - 1)];

  int place = window.iflag;
  if (place >= 1 && place <= 4) {
    std::string n = std::to_string(place);
    s.set("nora" + n, visitor);
    s.set("count" + n, kind_->wait);
    s.set("item" + n + "Set", kind_->number);
  }
  s.flush();
  if (place >= 1 && place <= 4)
    window.parentAs<gardenRoom>()
        .childAs<strayCatSlotMc>("nora" + std::to_string(place) + "Mc")
        .SetUp();
  // Comes last, because closing the list calls `Endm`, which takes this entry out of the window.
  window.reSet();
}

void snackEntryMc::Endm() {
  if (rt::Clip* btn = findChild("oyatuBtn")) removeTap(*btn, &snackEntryMc::putOut);
  if (auto* window = dynamic_cast<snackListMc*>(parent())) {
    // Forgotten first, so the window's list keeps no pointer to a removed entry.
    window->forget(this);
    window->removeChild(*this);
  }
}

}  // namespace wh
