/*
 * Carries one garden place from snack to cat and back to empty. `SetUp` loads the stored place and
 * reports a due cat through the garden's `catFlag`, `catAdd` shows the cat, and `onTap` pays and
 * clears the place. `onTick` drives the waiting; since the start time is stored, the wait also
 * runs on while the game is closed.
 */
#include "stray/strayCatSlotMc.h"

#include "house/gameClock.h"
#include "house/gardenRoom.h"
#include "house/mainScene.h"
#include "stray/strayCatReactionMc.h"
#include "widgets/payPopMc.h"

namespace wh {

int strayCatSlotMc::slot() const {
  const std::string& n = name();
  // Reads the fifth character: "nora3Mc" gives 3, and a name of another form gives 0.
  return n.size() == 7 && n.starts_with("nora") && n[4] >= '1' && n[4] <= '4' ? n[4] - '0' : 0;
}

std::string strayCatSlotMc::key(const char* prefix, const char* suffix) const {
  return prefix + std::to_string(slot()) + suffix;
}

gardenRoom& strayCatSlotMc::garden() {
  return parentAs(garden_);
}

rt::Clip* strayCatSlotMc::reaction() {
  return child(catMc_).findChild(cat_);
}

void strayCatSlotMc::reactionOff() {
  if (rt::Clip* r = reaction()) r->gotoAndStop(off_);
}

void strayCatSlotMc::frameAction(int) {
  stop();
  if (!slot()) {
    stage().fail(path() + ": a stray-cat slot is named nora1Mc … nora4Mc");
    return;
  }
  rt::SaveStore& s = store();
  // Made before `SetUp` and the tick, which both read through these keys.
  keys_ = {s.key(key("count")), s.key(key("nora")), s.key(key("item", "Set")),
           s.key(key("nora", "time"))};
  SetUp();
  addTick(&strayCatSlotMc::onTick);
}

void strayCatSlotMc::SetUp() {
  rt::SaveStore& s = store();
  wait_ = s.getInt32(keys_.wait);
  kind_ = s.getInt32(keys_.kind);
  snack_ = s.getInt32(keys_.snack);
  rt::Clip& cat = child(catMc_);
  if (snack_ > 0) {
    int64_t now = services().clock.nowS();
    start_ = s.getInt(keys_.start);
    // A start of 0 means the wait has not begun, so it begins now and is written at once.
    if (start_ == 0) {
      s.set(keys_.start, now);
      s.flush();
      start_ = now;
    }
    elapsed_ = secondsSince(now, start_);
    waiting = true;
    cat.setVisible(false);
    child(oyatuMc_).gotoAndStop(snack_ < INT32_MAX ? snack_ + 1 : snack_);  // no overflow
    // Strictly more than the wait: with 3600 s the flag is set from 3601 s on.
    if (elapsed_ > wait_) garden().catFlag[static_cast<size_t>(slot())] = true;
  } else {
    cat.setVisible(false);
    waiting = false;
    elapsed_ = 0;
  }
}

void strayCatSlotMc::onTick() {
  // While a cat is out the place is not set up again here, as `SetUp` would hide the cat before
  // its tap.
  if (!catOut) {
    if (garden().flag(slot()) == 2) {
      reactionOff();
      SetUp();
      // Set back to 0 so that one request causes one reset.
      garden().setFlag(slot(), 0);
    }
    if (!garden().onScreen()) {
      reactionOff();
      SetUp();
    }
  }
  // `waiting` stays true until `catAdd`, so a due cat is reported again on each tick.
  if (waiting && secondsSince(services().clock.nowS(), store().getInt(keys_.start)) >= wait_)
    SetUp();
}

void strayCatSlotMc::catAdd() {
  garden().catFlag[static_cast<size_t>(slot())] = false;
  waiting = false;
  rt::Clip& cat = child(catMc_);
  addTap(cat, &strayCatSlotMc::onTap);
  catOut = true;
  // The cat kind is the frame of `catMc`; its reaction clip lives on that frame, so it is switched
  // off only after the move.
  cat.gotoAndStop(kind_);
  reactionOff();
  cat.setVisible(true);
  child(oyatuMc_).gotoAndStop(1);  // the snack is eaten
  // Its marks: a rare kind shimmers; a kind never greeted yet (no visit counted) says "New!".
  if (kind_ >= kFirstRareKind && kind_ <= kLastKind) child(shineMc_).gotoAndPlay(2);
  if (kind_ >= 1 && kind_ <= kLastKind && store().getInt32("fcat" + std::to_string(kind_)) == 0)
    child(newMc_).gotoAndPlay(2);
}

void strayCatSlotMc::onTap() {
  removeTap(child(catMc_), &strayCatSlotMc::onTap);
  child(newMc_).gotoAndStop(1);  // greeted: no longer new
  garden().claim(slot());
  catOut = false;
  rt::SaveStore& s = store();
  // Only the stored keys are cleared; `kind_` keeps its value for the reward shown below.
  s.set(keys_.kind, 0);
  s.set(keys_.start, 0);
  s.set(keys_.snack, 0);
  // The reaction counts the visit and pays; all of it is one write with the place cleared.
  if (rt::Clip* r = reaction()) r->gotoAndStop(on_);
  s.flush();
  if (const auto* row = strayCatReactionMc::rowFor(kind_))
    childAs<payPopMc>("payMc").show(row->coins);
}

std::optional<rt::Value> strayCatSlotMc::property(std::string_view name) const {
  if (name == "waiting") return rt::Value(waiting);
  if (name == "catOut") return rt::Value(catOut);
  return std::nullopt;
}

}  // namespace wh
