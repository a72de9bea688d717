/*
 * A spot is either free, with its tap armed and its item "off", or holds the cat, with the tap
 * removed, the item "on" and a tick running. onSet() and onTap() put the cat here; onTick() sends
 * it away through MyuSet() when the spot's room flag turns 2 or the room leaves the screen.
 */
#include "spots/playSpotMc.h"

#include "house/mainScene.h"
#include "house/roomMc.h"

namespace wh {
namespace {

// Names repeat between rooms, so a row is found by room and name together: cat1 has flag 5 in room
// 2 but flag 4 in room 3.
constexpr playSpotMc::Row kRows[] = {
    {2, "cat1", 5, nullptr},   {2, "cat2", 6, "swingSE"}, {2, "cat3", 7, nullptr},
    {3, "cat1", 4, "kusyaSE"}, {3, "cat2", 5, nullptr},   {4, "cat1", 5, "rollSE"},
    {4, "cat2", 6, "mizuSE"},  {4, "cat3", 7, nullptr},
};

}  // namespace

const playSpotMc::Row* playSpotMc::rowFor(int room, std::string_view name) {
  for (const Row& r : kRows)
    if (r.room == room && name == r.name) return &r;
  return nullptr;
}

roomMc& playSpotMc::room() {
  return parentAs(room_);
}

void playSpotMc::frameAction(int) {
  stop();
  row_ = rowFor(room().number(), name());
  if (!row_) stage().fail(path() + ": no play spot row for this room and name");
  addTap(child("catMc"), &playSpotMc::onTap);
}

void playSpotMc::onSet() {
  if (!row_) return;
  addTick(&playSpotMc::onTick);
  removeTap(child("catMc"), &playSpotMc::onTap);
  room().setFlag(row_->ownFlag, 1);
  child("itemMc").gotoAndStop("on");
}

void playSpotMc::onTap() {
  if (row_->sound) services().audio.playEffect(row_->sound);
  addTick(&playSpotMc::onTick);
  room().claim(row_->ownFlag);
  removeTap(child("catMc"), &playSpotMc::onTap);
  child("itemMc").gotoAndStop("on");
}

void playSpotMc::onTick() {
  if (room().flag(row_->ownFlag) == 2) {
    MyuSet();
    // Back to 0, so the request to leave is answered once.
    room().setFlag(row_->ownFlag, 0);
  }
  if (!room().onScreen()) MyuSet();
}

void playSpotMc::MyuSet() {
  removeTick(&playSpotMc::onTick);
  addTap(child("catMc"), &playSpotMc::onTap);
  child("itemMc").gotoAndStop("off");
}

}  // namespace wh
