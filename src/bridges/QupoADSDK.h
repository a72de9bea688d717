// The advert service: splash advert, banner and rewarded video.
#pragma once

#include "bridges/bridge.h"

namespace wh {

class QupoADSDK : public Bridge {
 public:
  static constexpr const char* kExtensionId = "qupo.ad.manage.MainExtension";
  explicit QupoADSDK(rt::Stage& stage);
  static QupoADSDK& getInstance(rt::Stage& stage) { return stage.singleton<QupoADSDK>(); }

  std::string InitADSDK(const std::string& appId);
  std::string ShowSplash(const std::string& placementId);
  std::string ShowBanner(const std::string& placementId);
  std::string LoadVideo(const std::string& placementId);
  std::string ShowVideo();

  Callback callback;   // on "InitADSDKSuccess"
  Callback callback1;  // on "SplashOver"
  // Kept for reference; the calls take their ids as arguments.
  std::string appId, splashId, bannerId, videoId;

 protected:
  void onStatus(const std::string& code, const std::string& level) override;
};

}  // namespace wh
