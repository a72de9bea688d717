/*
 * Runs the root timeline from the splashes to the native services. Frames 1 and 3 each save a
 * start time and poll it on every tick until the wait is over; the "init" frame then starts
 * analytics, ads and back-key handling. The game SDK starts later, from the ad callback.
 */
#include "app/appRootMc.h"

#include <cmath>

#include "bridges/ExitGame.h"
#include "bridges/QupoADSDK.h"
#include "bridges/QupoGameSDK.h"
#include "build_settings.h"

namespace wh {

void appRootMc::frameAction(int frame) {
  if (frame == 1) return enterFirstSplash();
  if (frame == 3) return enterSecondSplash();
  // The label is read without a test, so the scene data must have "init"; kLabelNeeds lists it for
  // that reason.
  if (frame == *classData().labelFrame("init")) return enterInit();
  // Every screen frame holds still; its screen clip does the rest.
  if (!classData().labelAt(frame).empty()) stop();
}

void appRootMc::enterFirstSplash() {
  stop();
  startTime1_ = store().key("startTime1");
  store().set(startTime1_, services().clock.nowMs());
  store().flush();
  firstWaitPending_ = true;
  addTick(&appRootMc::firstSplashTick);
}

void appRootMc::firstSplashTick() {
  if (!firstWaitPending_) return;
  if (services().clock.nowMs() - store().getDouble(startTime1_) > kFirstWaitMs) {
    // Cleared and unhooked before the jump, so a tick that still arrives cannot send the root to
    // frame 3 again.
    firstWaitPending_ = false;
    removeTick(&appRootMc::firstSplashTick);
    gotoAndStop(3);
  }
}

void appRootMc::enterSecondSplash() {
  stop();
  startTime2_ = store().key("startTime2");
  store().set(startTime2_, services().clock.nowMs());
  store().flush();
  secondWaitPending_ = true;
  addTick(&appRootMc::secondSplashTick);
}

void appRootMc::secondSplashTick() {
  if (!secondWaitPending_) return;
  if (services().clock.nowMs() - store().getDouble(startTime2_) > kSecondWaitMs) {
    secondWaitPending_ = false;
    removeTick(&appRootMc::secondSplashTick);
    gotoAndPlay("init");
  }
}

void appRootMc::enterInit() {
  stop();
  services().extensions.activateAnalytics();

  rt::Stage& s = stage();
  QupoADSDK& ads = QupoADSDK::getInstance(s);
  // Both callbacks are set before InitADSDK, so one that fires during the call finds its handler.
  // The lambda holds this clip, which must outlive it.
  ads.callback = [this](const std::string& ok) { onAdReady(ok); };
  ads.callback1 = [](const std::string&) {};
  ads.InitADSDK(settings::kAdAppId);
  ads.LoadVideo(settings::kAdVideoId);

  attach(rt::EventType::BackKey, {}, &appRootMc::onBackKey);

  // A start time already saved is kept, so launching the app again does not begin the wait anew.
  double startTime = store().getDouble("startTime");
  // Unset (NaN) and 0 both mean the five-minute wait was never started.
  if (std::isnan(startTime) || startTime == 0) store().set("startTime", services().clock.nowMs());
  store().flush();
}

// The string passed in is ignored: whatever it holds, the splash and banner are asked for and the
// game SDK is started.
void appRootMc::onAdReady(const std::string&) {
  rt::Stage& s = stage();
  QupoADSDK& ads = QupoADSDK::getInstance(s);
  ads.ShowSplash(settings::kAdSplashId);
  ads.ShowBanner(settings::kAdBannerId);
  QupoGameSDK::getInstance(s).InitGameSDK(settings::kGameKey, settings::kGameTitle);
}

// Stops the key's default action and any later listeners first, so that leaving is left to
// GameExit.
void appRootMc::onBackKey(rt::Event& e) {
  e.preventDefault();
  e.stopImmediatePropagation();
  ExitGame::getInstance(stage()).GameExit();
  services().log.debug("Back key is pressed.");
}

}  // namespace wh
