// The outermost clip: two timed splashes, the init frame that starts the native services,
// and one frame per screen. Screens change only by sending the root to a label.
#pragma once

#include "runtime/stage.h"

namespace wh {

class appRootMc : public rt::Clip {
 public:
  static constexpr double kFirstWaitMs = 2 * 1000;
  static constexpr double kSecondWaitMs = 3 * 1000;

 protected:
  void frameAction(int frame) override;

 private:
  void enterFirstSplash();
  void enterSecondSplash();
  void enterInit();
  void firstSplashTick();
  void secondSplashTick();
  void onBackKey(rt::Event& e);
  void onAdReady(const std::string&);

  // One-shot guards: each splash's wait acts once per start.
  bool firstWaitPending_ = false;
  bool secondWaitPending_ = false;
};

}  // namespace wh
