/*
 * A spot goes from ready to tapped to resting and back. onTap() pays, stores the time and turns
 * the item on; when the cat leaves, MyuSet() shows the dimmed toy and sets mflag, and onTick()
 * then watches the stored time until AddSet() can arm the tap again. The stored time is shared
 * with videoOfferMc, which rewrites it under the names from timerKeysOf() to end the rest early.
 */
#include "spots/timedSpotMc.h"

#include <charconv>

#include "house/gameClock.h"
#include "house/mainScene.h"
#include "house/roomMc.h"
#include "widgets/payPopMc.h"

namespace wh {
namespace {

// Keys are unique over all rooms, flags only within one room, where they share their numbering
// with playSpotMc: room 2 has 1, 2, 3, 4 and 8 here and 5 to 7 there.
constexpr timedSpotMc::Row kRows[] = {
    {1, 2, 1, 2, nullptr},   {4, 2, 3, 2, "boxSE"},   {5, 2, 4, 2, "keriSE"},
    {6, 2, 2, 2, "cat2SE"},  {10, 2, 8, 2, "keriSE"}, {2, 3, 2, 2, "cat5SE"},
    {3, 3, 3, 4, "swingSE"}, {9, 3, 1, 4, "hyuSE"},   {7, 4, 2, 2, "nabeSE"},
    {8, 4, 3, 3, "kusyaSE"}, {11, 4, 1, 3, "keriSE"}, {12, 4, 4, 2, "keriSE"},
};

// "spot4Mc" is the spot of item4time.
int keyOfName(std::string_view name) {
  if (!name.starts_with("spot") || !name.ends_with("Mc")) return 0;
  // "spot12Mc" has 8 characters, so 2 are taken from position 4, giving 12. "spotMc" leaves no
  // digits and yields 0, which has no row.
  std::string_view digits = name.substr(4, name.size() - 6);
  int n = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return ec == std::errc() && p == digits.data() + digits.size() ? n : 0;
}

}  // namespace

const timedSpotMc::Row* timedSpotMc::rowFor(int key) {
  for (const Row& r : kRows)
    if (r.key == key) return &r;
  return nullptr;
}

std::vector<std::string> timedSpotMc::timerKeysOf(int room) {
  std::vector<std::string> keys;
  for (const Row& r : kRows)
    if (r.room == room) keys.push_back("item" + std::to_string(r.key) + "time");
  return keys;
}

roomMc& timedSpotMc::room() {
  return parentAs(room_);
}

void timedSpotMc::frameAction(int) {
  stop();
  row_ = rowFor(keyOfName(name()));
  if (!row_) {
    stage().fail(path() + ": no timed spot row for this name");
    return;
  }
  timeKey_ = store().key("item" + std::to_string(row_->key) + "time");
  maxCount = kRestSeconds;
  AddSet();
  addTick(&timedSpotMc::onTick);
}

void timedSpotMc::AddSet() {
  int64_t key = store().getInt(timeKey_);
  int64_t now = services().clock.nowS();
  int64_t elapsed;
  if (key == 0) {
    // Never tapped: ready at once.
    flag = true;
    // Stored as a rest that has just ended, so the key is no longer 0 the next time.
    store().set(timeKey_, now - maxCount);
    store().flush();
    elapsed = maxCount;
  } else {
    elapsed = secondsSince(now, key);
  }
  if (elapsed < maxCount) {
    MyuSet();
    return;
  }
  addTap(child(catMc_), &timedSpotMc::onTap);
  flag = true;
  rt::Clip& item = child(itemMc_);
  item.gotoAndStop(off_);
  item.setVisible(true);
  child(restMc_).setVisible(false);
}

void timedSpotMc::MyuSet() {
  rt::Clip& item = child(itemMc_);
  item.gotoAndStop(off_);
  item.setVisible(false);
  child(restMc_).setVisible(true);  // the toy stays in the room, dimmed, while it rests
  mflag = true;
}

void timedSpotMc::onTick() {
  if (!flag) {
    if (room().flag(row_->ownFlag) == 2) {
      MyuSet();
      room().setFlag(row_->ownFlag, 0);
    }
    if (!room().onScreen()) MyuSet();
  }
  // The tap doesn't set mflag, so the rest is checked only once the cat has left; if the time has
  // run out by then, the spot is ready again on the same tick.
  if (mflag) {
    // Read afresh: the video reward may have rewritten the key.
    int64_t key = store().getInt(timeKey_);
    if (secondsSince(services().clock.nowS(), key) >= maxCount) {
      // Cleared before AddSet(), which may set it again through MyuSet().
      mflag = false;
      AddSet();
    }
  }
}

void timedSpotMc::onTap() {
  if (row_->sound) services().audio.playEffect(row_->sound);
  room().claim(row_->ownFlag);
  removeTap(child(catMc_), &timedSpotMc::onTap);
  flag = false;
  int& coin = room().main().coin;
  // Tested by subtraction, since the sum itself could overflow: with 4 coins to add, a balance of
  // INT32_MAX - 2 becomes INT32_MAX.
  coin = coin <= INT32_MAX - row_->coins ? coin + row_->coins : INT32_MAX;  // no overflow
  // The pay is stored with the timer it spent: a crash can lose neither alone.
  store().set(timeKey_, services().clock.nowS());
  store().set("coin", coin);
  store().flush();
  child("pointMc").gotoAndPlay(2);
  childAs<payPopMc>("payMc").show(row_->coins);
  child(itemMc_).gotoAndStop("on");
}

std::optional<rt::Value> timedSpotMc::property(std::string_view name) const {
  if (name == "flag") return rt::Value(flag);
  if (name == "mflag") return rt::Value(mflag);
  if (name == "maxCount") return rt::Value(maxCount);
  return std::nullopt;
}

}  // namespace wh
