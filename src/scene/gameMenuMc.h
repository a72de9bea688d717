// The game menu: closed, one button; open, the way to the other four screens, the garden's
// snack board and back. Every way out writes the balance and the room first.
#pragma once

#include "runtime/stage.h"

namespace wh {

class mainScene;

class gameMenuMc : public rt::Clip {
 public:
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
