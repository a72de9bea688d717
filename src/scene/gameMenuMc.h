// The game menu: closed, one button; open, the way to the other four screens, the garden's
// snack board and back. Every way out writes the balance and the room first.
#pragma once

#include "runtime/stage.h"

namespace wh {

class mainScene;

class gameMenuMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"gameMenuMc", "1", "menuBtn"},     {"gameMenuMc", "2", "albumBtn"},
      {"gameMenuMc", "2", "catAlbumBtn"}, {"gameMenuMc", "2", "setupBtn"},
      {"gameMenuMc", "2", "toriBtn"},     {"gameMenuMc", "2", "otakaraBtn"},
      {"gameMenuMc", "2", "backBtn"},
  };

  int room = 0;  // the main scene's `p` when the menu was opened
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void menuTap();
  void close();
  void toScreen(const char* label);
  void albumTap() { toScreen("album"); }
  void catAlbumTap() { toScreen("catAlbum"); }
  void setupTap() { toScreen("setup"); }
  void toriTap() { toScreen("toriAlbum"); }
  void otakaraTap();
  void backTap() { close(); }
  mainScene& main();
};

}  // namespace wh
