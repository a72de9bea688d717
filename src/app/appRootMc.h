// The outermost clip: two timed splashes, the init frame that starts the native services,
// and one frame per screen. Screens change only by sending the root to a label.
#pragma once

#include "runtime/stage.h"

namespace wh {

class appRootMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"appRootMc", "init", "titleMc"},
      {"appRootMc", "op", "op"},
      {"appRootMc", "tyut", "tyut"},
      {"appRootMc", "game", "game"},
      {"appRootMc", "setup", "setup"},
      {"appRootMc", "album", "album"},
      {"appRootMc", "catAlbum", "catAlbum"},
      {"appRootMc", "toriAlbum", "toriAlbum"},
      {"appRootMc", "1", "bgmc"},
      {"appRootMc", "1", "welcomeBackMc"},
      {"appRootMc", "1", "saveWarningMc"},
      {"appRootMc", "1", "saveNoticeMc"},
      {"openingMc", "1", "newGameMc"},
  };
  static constexpr rt::LabelNeed kLabelNeeds[] = {
      {"appRootMc", "init"},     {"appRootMc", "op"},        {"appRootMc", "tyut"},
      {"appRootMc", "game"},     {"appRootMc", "setup"},     {"appRootMc", "album"},
      {"appRootMc", "catAlbum"}, {"appRootMc", "toriAlbum"},
  };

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
  rt::SaveStore::Key startTime1_, startTime2_;  // each read on every tick of its splash
};

}  // namespace wh
