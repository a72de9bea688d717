/*
 * Frame 1 sets the track and attaches the handlers; another frame detaches them, ends the run and
 * clears the track. In between, each activation starts a run, and each completed run starts the
 * next. `channel_` ties these steps together, because the completion handler is attached for one
 * channel and must be detached with the same id.
 */
#include "app/musicControllerMc.h"

#include "house/gameClock.h"

namespace wh {

void musicControllerMc::frameAction(int frame) {
  stop();
  if (frame == 1) {
    bgm_ = "bgm1.mp3";
    SoundSwich();
    SetUp();
    // The music starts at the next activation, not here.
    attach(rt::EventType::Deactivate, {}, &musicControllerMc::Pause);
    attach(rt::EventType::Activate, {}, &musicControllerMc::unPause);
    attach(rt::EventType::StageTap, {}, &musicControllerMc::MouseDown);
  } else {
    detach(rt::EventType::Deactivate, {}, &musicControllerMc::Pause);
    detach(rt::EventType::Activate, {}, &musicControllerMc::unPause);
    stopRun();
    bgm_.clear();
    detach(rt::EventType::StageTap, {}, &musicControllerMc::MouseDown);
  }
}

void musicControllerMc::SoundSwich() {
  // `soundd` holds true for muted: true gives volume 0, false gives 0.4.
  sound = store().getBool("soundd");
  services().audio.setMasterVolume(sound ? 0 : kVolume);
}

void musicControllerMc::SetUp() {
  clockUpdate(store(), services().clock.nowS());
}

void musicControllerMc::startRun() {
  channel_ = services().audio.playMusic(bgm_, kRepeats);
  attach(rt::EventType::SoundComplete, {nullptr, channel_}, &musicControllerMc::rePlayBGM);
}

void musicControllerMc::stopRun() {
  if (!channel_) return;
  // This has to come before `channel_` is zeroed, or the handler of the old run could no longer be
  // named.
  detach(rt::EventType::SoundComplete, {nullptr, channel_}, &musicControllerMc::rePlayBGM);
  services().audio.stopChannel(channel_);
  channel_ = 0;
}

void musicControllerMc::Pause() {
  stopRun();
}

void musicControllerMc::unPause() {
  stopRun();  // never two runs at once
  startRun();
  SetUp();
}

void musicControllerMc::rePlayBGM() {
  // The run that completed is over: forget its handler, start the next run of ten.
  detach(rt::EventType::SoundComplete, {nullptr, channel_}, &musicControllerMc::rePlayBGM);
  // `startRun` overwrites `channel_` with the new run's id, so the detach above has to come first.
  startRun();
}

void musicControllerMc::MouseDown(rt::Event& e) {
  rt::Clip& point = child("pointMc");
  point.setPosition(e.x, e.y);
  // Entering at frame 2 restarts the effect at the new position even if the last one is still
  // playing.
  point.gotoAndPlay(2);
}

std::optional<rt::Value> musicControllerMc::property(std::string_view name) const {
  if (name == "sound") return rt::Value(sound);
  if (name == "channel") return rt::Value(static_cast<int32_t>(channel_));
  return std::nullopt;
}

}  // namespace wh
