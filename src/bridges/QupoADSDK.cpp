/*
 * Passes advert calls to the native extension and turns two of its status codes into callbacks. A
 * call returns the extension's direct answer as text; word that start-up succeeded or the splash
 * is over comes separately, through onStatus().
 */
#include "bridges/QupoADSDK.h"

#include "build_settings.h"

namespace wh {

QupoADSDK::QupoADSDK(rt::Stage& stage)
    : Bridge(stage, "QupoADSDK", kExtensionId),
      appId(settings::kAdAppId),
      splashId(settings::kAdSplashId),
      bannerId(settings::kAdBannerId),
      videoId(settings::kAdVideoId) {}

std::string QupoADSDK::InitADSDK(const std::string& id) {
  return invoke("initADSDK", {id});
}
std::string QupoADSDK::ShowSplash(const std::string& id) {
  return invoke("showSplash", {id});
}
std::string QupoADSDK::ShowBanner(const std::string& id) {
  return invoke("showBanner", {id});
}
std::string QupoADSDK::LoadVideo(const std::string& id) {
  return invoke("loadVideo", {id});
}
std::string QupoADSDK::ShowVideo() {
  return invoke("showVideo", {""});
}

// Other codes are neither logged nor acted on here, though added listeners have already heard
// them.
void QupoADSDK::onStatus(const std::string& code, const std::string& level) {
  if (code == "InitADSDKSuccess") {
    logLevel(code, level);
    callOk(callback);
  } else if (code == "SplashOver") {
    logLevel(code, level);
    callOk(callback1);
  }
}

}  // namespace wh
