/*
 * Fills the open window with an entry clip for each stocked record, normal kinds before rare, and
 * lays them out in a grid. Closing, by the button or after a snack is put out, removes the entries
 * and returns to frame 1. Counts are read on opening, so each opening shows the current stock.
 */
#include "stray/snackListMc.h"

#include <algorithm>

#include "house/gardenRoom.h"
#include "stray/snackCatalogue.h"
#include "stray/snackEntryMc.h"
#include "stray/strayCatSlotMc.h"

namespace wh {

void snackListMc::gridPosition(int j, double& x, double& y) {
  // Entry 5 goes to x 250, y 300; entry 20 starts the last row at x 110, y 780.
  x = 110 + 140 * (j % 4);
  y = j < 20 ? 180 + 120 * (j / 4) : 780;
}

void snackListMc::frameAction(int frame) {
  stop();
  if (frame == *classData().labelFrame("open")) open();
}

void snackListMc::open() {
  entries_.clear();
  for (bool rare : {false, true}) {
    auto list = store().getNamedCountList(listKey(rare));
    if (!list) continue;
    for (const SnackEntry& record : *list) {
      // A record with no entry kind (the rare placeholders, or a foreign name) never shows.
      if (record.count < 1 || !snackByEntry(record.name)) continue;
      if (rt::Clip* e = addChild(record.name, record.name)) entries_.push_back(e);
    }
  }
  for (size_t j = 0; j < entries_.size(); ++j) {
    double x = 0, y = 0;
    // Entries past the 22nd, possible if a save repeats a name, stay at 0, 0.
    if (j < 22) gridPosition(static_cast<int>(j), x, y);
    entries_[j]->setPosition(x, y);
  }
  addTap(child("closeBtn"), &snackListMc::closeTap);
}

void snackListMc::forget(rt::Clip* entry) {
  entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
}

void snackListMc::reSet() {
  // Loops over a copy, because `Endm` calls `forget`, which erases from `entries_`.
  for (rt::Clip* e : std::vector<rt::Clip*>(entries_))
    if (auto* entry = dynamic_cast<snackEntryMc*>(e)) entry->Endm();
  entries_.clear();
  if (rt::Clip* close = findChild("closeBtn")) removeTap(*close, &snackListMc::closeTap);
  gotoAndStop(1);
}

std::optional<rt::Value> snackListMc::property(std::string_view name) const {
  if (name == "iflag") return rt::Value(iflag);
  if (name == "entries") return rt::Value(static_cast<int32_t>(entries_.size()));
  return std::nullopt;
}

}  // namespace wh
