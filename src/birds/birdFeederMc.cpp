/*
 * `SetUp` reads seed and stand from the store and chooses between no seed, a running wait and a
 * bird already due. `onTick` then brings the bird when the wait ends while the garden is open, and
 * `mflag` tells it whether to look. Both measure from the stored `toriTime`, so time spent outside
 * the app counts too.
 */
#include "birds/birdFeederMc.h"

#include "house/gameClock.h"
#include "house/gardenRoom.h"

namespace wh {

// Seconds: 3 hours for kind 2, an hour and a half for kind 3, 45 minutes for kind 4.
int birdFeederMc::waitOf(int kind) {
  switch (kind) {
    case 2:
      return 10800;
    case 3:
      return 5400;
    case 4:
      return 2700;
  }
  return 0;
}

gardenRoom& birdFeederMc::garden() {
  return parentAs(garden_);
}

void birdFeederMc::frameAction(int frame) {
  stop();
  if (frame == 2) {
    gotoAndStop(1);  // a refresh: set up again
    return;
  }
  toriTime_ = store().key("toriTime");
  SetUp();
  addTick(&birdFeederMc::onTick);
}

void birdFeederMc::SetUp() {
  rt::SaveStore& s = store();
  esa = s.getInt32("esa");
  if (int w = waitOf(esa)) maxCount = w;  // any other value leaves the wait as it was
  dai = s.getInt32("dai");
  child("daiMc").gotoAndStop(dai);
  if (esa > 1) {
    int64_t now = services().clock.nowS();
    int64_t start = s.getInt("toriTime");
    // Zero means this seed's wait has not begun; the start is flushed at once so that a restart
    // does not begin it again.
    if (start == 0) {
      s.set("toriTime", now);
      s.flush();
      start = now;
    }
    mflag = true;
    if (secondsSince(now, start) > maxCount)
      toriAdd();
    else
      emSet();
  } else {
    garden().child("toriMc").gotoAndStop(1);
    mflag = false;
  }
}

void birdFeederMc::emSet() {
  garden().child("toriMc").gotoAndStop(1);
  child("esaMc").gotoAndStop(esa);
}

void birdFeederMc::toriAdd() {
  garden().bflag = true;
  // Frame 1 is the empty feeder, so stand 1 brings its bird on frame 2 and stand 3 on frame 4.
  garden().child("toriMc").gotoAndStop(dai < INT32_MAX ? dai + 1 : dai);  // no overflow
  child("esaMc").gotoAndStop(1);
}

void birdFeederMc::onTick() {
  if (!mflag) return;
  if (secondsSince(services().clock.nowS(), store().getInt(toriTime_)) >= maxCount) {
    mflag = false;
    toriAdd();
  }
}

std::optional<rt::Value> birdFeederMc::property(std::string_view name) const {
  if (name == "dai") return rt::Value(dai);
  if (name == "esa") return rt::Value(esa);
  if (name == "maxCount") return rt::Value(maxCount);
  if (name == "mflag") return rt::Value(mflag);
  return std::nullopt;
}

}  // namespace wh
