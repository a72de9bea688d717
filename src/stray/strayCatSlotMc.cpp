#include "stray/strayCatSlotMc.h"

#include "house/gameClock.h"
#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

int strayCatSlotMc::slot() const {
  const std::string& n = name();
  return n.size() == 7 && n.starts_with("nora") && n[4] >= '1' && n[4] <= '4' ? n[4] - '0' : 0;
}

std::string strayCatSlotMc::key(const char* prefix, const char* suffix) const {
  return prefix + std::to_string(slot()) + suffix;
}

gardenRoom& strayCatSlotMc::garden() {
  return parentAs<gardenRoom>();
}

rt::Clip* strayCatSlotMc::reaction() {
  return child("catMc").findChild("cat");
}

void strayCatSlotMc::reactionOff() {
  if (rt::Clip* r = reaction()) r->gotoAndStop("off");
}

void strayCatSlotMc::frameAction(int) {
  stop();
  if (!slot()) {
    stage().fail(path() + ": a stray-cat slot is named nora1Mc … nora4Mc");
    return;
  }
  SetUp();
  addTick(&strayCatSlotMc::onTick);
}

void strayCatSlotMc::SetUp() {
  rt::SaveStore& s = store();
  wait_ = s.getInt32(key("count"));
  kind_ = s.getInt32(key("nora"));
  snack_ = s.getInt32(key("item", "Set"));
  rt::Clip& cat = child("catMc");
  if (snack_ > 0) {
    int64_t now = services().clock.nowS();
    start_ = s.getInt(key("nora", "time"));
    if (start_ == 0) {
      s.set(key("nora", "time"), now);
      s.flush();
      start_ = now;
    }
    elapsed_ = secondsSince(now, start_);
    waiting = true;
    cat.setVisible(false);
    child("oyatuMc").gotoAndStop(snack_ < INT32_MAX ? snack_ + 1 : snack_);  // no overflow
    if (elapsed_ > wait_) garden().catFlag[static_cast<size_t>(slot())] = true;
  } else {
    cat.setVisible(false);
    waiting = false;
    elapsed_ = 0;
  }
}

void strayCatSlotMc::onTick() {
  if (!catOut) {
    if (garden().flag(slot()) == 2) {
      reactionOff();
      SetUp();
      garden().setFlag(slot(), 0);
    }
    if (!garden().onScreen()) {
      reactionOff();
      SetUp();
    }
  }
  if (waiting &&
      secondsSince(services().clock.nowS(), store().getInt(key("nora", "time"))) >= wait_)
    SetUp();
}

void strayCatSlotMc::catAdd() {
  garden().catFlag[static_cast<size_t>(slot())] = false;
  waiting = false;
  rt::Clip& cat = child("catMc");
  addTap(cat, &strayCatSlotMc::onTap);
  catOut = true;
  cat.gotoAndStop(kind_);
  reactionOff();
  cat.setVisible(true);
  child("oyatuMc").gotoAndStop(1);  // the snack is eaten
}

void strayCatSlotMc::onTap() {
  removeTap(child("catMc"), &strayCatSlotMc::onTap);
  garden().claim(slot());
  catOut = false;
  rt::SaveStore& s = store();
  s.set(key("nora"), 0);
  s.set(key("nora", "time"), 0);
  s.set(key("item", "Set"), 0);
  // The reaction counts the visit and pays; all of it is one write with the place cleared.
  if (rt::Clip* r = reaction()) r->gotoAndStop("on");
  s.flush();
}

std::optional<rt::Value> strayCatSlotMc::property(std::string_view name) const {
  if (name == "waiting") return rt::Value(waiting);
  if (name == "catOut") return rt::Value(catOut);
  return std::nullopt;
}

}  // namespace wh
