/*
 * Runs the offer as a small frame machine: frame 1 is closed and starts the video load and the
 * network probe, frame 2 is open and ticking, and kRewardFrame pays out and returns to 1.
 * gameSceneMc::videoButtonTap opens it by moving the clip to frame 2. While it is open the main
 * scene's mflag is true, so gameSceneMc::onActivate leaves the rooms alone.
 */
#include "scene/videoOfferMc.h"

#include "bridges/QupoADSDK.h"
#include "build_settings.h"
#include "house/mainScene.h"
#include "house/roomMc.h"
#include "spots/timedSpotMc.h"

namespace wh {

mainScene& videoOfferMc::main() {
  if (roomMc* room = room_.of(*this)) return room->main();
  return parentScene(*parent());
}

int videoOfferMc::roomNumber() {
  return parentAs(room_).number();
}

void videoOfferMc::frameAction(int frame) {
  if (frame == 1) {
    stop();
    stage().root()->child("bgmc").gotoAndStop(1);
    main().onBtn();
    main().mflag = false;
    // Cleared before the new probe, so an earlier answer doesn't count. The answer may come while
    // the offer is open; onTick then lights the button.
    jflag = false;
    QupoADSDK::getInstance(stage()).LoadVideo(settings::kAdVideoId);
    attach(rt::EventType::Reachable, {}, &videoOfferMc::onReachable);
    services().probe.probe(settings::kProbeUrl);
  } else if (frame == 2) {
    stop();
    flag = false;
    main().mflag = true;
    attach(rt::EventType::Deactivate, {}, &videoOfferMc::onDeactivate);
    attach(rt::EventType::Activate, {}, &videoOfferMc::onActivate);
    addTick(&videoOfferMc::onTick);
    openedAt = services().clock.nowMs();
    addTap(child("noBtn"), &videoOfferMc::noTap);
    child("offlineTextField").setVisible(!jflag);
  } else if (frame == kRewardFrame) {
    stop();
    // The timers hold the second of the last tap, so a value kRestSeconds back reads as fully
    // rested, and a resting timedSpotMc finds it on its next tick.
    int64_t t = services().clock.nowS() - timedSpotMc::kRestSeconds;
    for (const std::string& key : timedSpotMc::timerKeysOf(roomNumber())) store().set(key, t);
    store().flush();
    gotoAndStop(1);
  }
}

void videoOfferMc::onReachable() {
  jflag = true;
}

void videoOfferMc::dropHandlers() {
  detach(rt::EventType::Deactivate, {}, &videoOfferMc::onDeactivate);
  detach(rt::EventType::Activate, {}, &videoOfferMc::onActivate);
  removeTick(&videoOfferMc::onTick);
  if (rt::Clip* yes = findChild("yesBtn")) removeTap(*yes, &videoOfferMc::yesTap);
  if (rt::Clip* no = findChild("noBtn")) removeTap(*no, &videoOfferMc::noTap);
}

void videoOfferMc::onTick() {
  rt::Clip& yes = child(yesBtn_);
  if (jflag) {
    yes.setAlpha(1);
    addTap(yes, &videoOfferMc::yesTap);
  } else {
    yes.setAlpha(0.3);
    removeTap(yes, &videoOfferMc::yesTap);
  }
  child(offlineText_).setVisible(!jflag);  // why the button is dim
  if (flag) {
    dropHandlers();
    gotoAndPlay(3);
  }
  // Swiped away: close without reward (also on the tick that accepted).
  if (main().p != roomNumber()) {
    dropHandlers();
    gotoAndPlay(1);
  }
}

// Behind, the offer's tick pauses; in front it runs again.
void videoOfferMc::onDeactivate() {
  // An acceptance made just before the pause stays in `flag` and is acted on by the first tick
  // after the return.
  removeTick(&videoOfferMc::onTick);
}
void videoOfferMc::onActivate() {
  addTick(&videoOfferMc::onTick);
}

// openedAt is in milliseconds, as gameSceneMc::onTick expects: for an offer opened at 10:00 and
// accepted at 10:02, the next one is due just after 10:05.
void videoOfferMc::yesTap() {
  QupoADSDK::getInstance(stage()).ShowVideo();
  flag = true;
  // The next video is due five minutes after the offer opened, not after the video.
  store().set("startTime", openedAt);
  store().flush();
}

void videoOfferMc::noTap() {
  dropHandlers();
  gotoAndStop(1);
}

std::optional<rt::Value> videoOfferMc::property(std::string_view name) const {
  if (name == "jflag") return rt::Value(jflag);
  if (name == "flag") return rt::Value(flag);
  return std::nullopt;
}

}  // namespace wh
