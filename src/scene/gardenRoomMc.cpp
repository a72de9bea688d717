/*
 * A tick drives the garden: it arms the sign and the feeder and lets waiting strays in through
 * their slots. build() resets the flags and the list of kinds already let in, and starts the tick
 * through SetUp(). The tick takes itself off once the room is off screen; gameSceneMc::onSwipe
 * calls SetUp() again when the player comes back.
 */
#include "scene/gardenRoomMc.h"

#include <algorithm>
#include <string>

#include "scene/gameSceneMc.h"
#include "stray/strayCatSlotMc.h"

namespace wh {

void gardenRoomMc::build() {
  catFlag.fill(false);
  bflag = false;
  SetUp();
  a.clear();
}

void gardenRoomMc::SetUp() {
  addTick(&gardenRoomMc::onTick);
  showNightIfDue(store().getInt32("minit"));
}

void gardenRoomMc::onTick() {
  rt::Clip& sign = child(sign_);
  if (!onScreen()) {
    removeTick(&gardenRoomMc::onTick);
    removeTap(sign, &gardenRoomMc::snackSignTap);
  } else {
    addTap(sign, &gardenRoomMc::snackSignTap);
  }
  rt::Clip& feeder = child(feeder_);
  if (!bflag)
    addTap(feeder, &gardenRoomMc::feederTap);
  else
    removeTap(feeder, &gardenRoomMc::feederTap);

  // Arrival: the lowest slot that is due. A kind already here this build blocks the others
  // until the garden is built again.
  for (int n = 1; n <= 4; ++n) {
    if (!catFlag[n]) continue;
    int kind = store().getInt32("nora" + std::to_string(n));
    if (std::find(a.begin(), a.end(), kind) == a.end()) {
      childAs<strayCatSlotMc>("nora" + std::to_string(n) + "Mc").catAdd();
      a.push_back(kind);
    }
    // Stops at the first flagged slot even when nothing came in: with slots 2 and 3 flagged and
    // slot 2's kind already in `a`, slot 3 waits for as long as catFlag[2] stays true.
    break;
  }
}

void gardenRoomMc::snackSignTap() {
  child("setMc").gotoAndStop(2);
}

void gardenRoomMc::feederTap() {
  main().child("ewinMc").gotoAndStop(2);
}

std::optional<rt::Value> gardenRoomMc::property(std::string_view name) const {
  // "cat3" reads flag(3) and "cat3flag" reads catFlag[3]; the digit check keeps the index within 1
  // to 4.
  if (name.size() == 4 && name.starts_with("cat") && name[3] >= '1' && name[3] <= '4')
    return rt::Value(flag(name[3] - '0'));
  if (name.size() == 8 && name.starts_with("cat") && name.ends_with("flag") && name[3] >= '1' &&
      name[3] <= '4')
    return rt::Value(catFlag[name[3] - '0']);
  if (name == "bflag") return rt::Value(bflag);
  if (name == "a") return rt::Value(rt::IntList(a.begin(), a.end()));
  return std::nullopt;
}

}  // namespace wh
