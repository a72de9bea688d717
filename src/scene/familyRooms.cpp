#include "scene/familyRooms.h"

#include <cmath>
#include <string>

#include "family/familyMemberMc.h"
#include "spots/playSpotMc.h"

namespace wh {

void familyRoomMc::SetUp() {
  int r = static_cast<int>(std::floor(services().random.random() * playSpots())) + 1;
  childAs<playSpotMc>("cat" + std::to_string(r)).onSet();
  childAs<familyMemberMc>(memberName()).SetUp();
}

void musumeRoomMc::build() {
  showNightIfDue(store().getInt32("minit"));
  SetUp();
}

int papaRoomMc::clockFrame(int minit) {
  if (minit <= 10) return 1;
  for (int k = 2; k <= 18; ++k)
    if (minit <= 10 * k) return k;
  return 18;
}

void papaRoomMc::build() {
  minit_ = store().getInt32("minit");
  if (!showNightIfDue(minit_)) child("bg").gotoAndStop(viewFrame(minit_));
  SetUp();
}

int papaRoomMc::viewFrame(int minit) {
  int clock = clockFrame(minit);
  return clock == 1 ? 3 : clock == 12 ? 4 : 1;  // dawn in the first hour, dusk before night
}

void papaRoomMc::SetUp() {
  familyRoomMc::SetUp();
  child("tk").gotoAndStop(clockFrame(minit_));
}

void mamaRoomMc::build() {
  showNightIfDue(store().getInt32("minit"));
  SetUp();
  addTap(child("gtMc"), &mamaRoomMc::machineTap);
}

void mamaRoomMc::machineTap() {
  // The machine shows past the open window's edges: a tap there must not restart a turn.
  rt::Clip& window = child("gtWin");
  if (window.currentFrame() == 1) window.gotoAndStop("open");
}

}  // namespace wh
