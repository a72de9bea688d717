/*
 * Hides the left arrow on frame 1 and the right one from frame 4; back stops the album's pager
 * through Reset before the root leaves for the game screen.
 */
#include "album/catAlbumNavMc.h"

#include <charconv>

#include "album/catAlbumMc.h"

namespace wh {

void catAlbumNavMc::frameAction(int frame) {
  stop();
  addTap(child("backBtn"), &catAlbumNavMc::backTap);
  child("leftBtn").setVisible(frame > 1);
  child("rightBtn").setVisible(frame < 4);
}

void catAlbumNavMc::backTap() {
  removeTap(child("backBtn"), &catAlbumNavMc::backTap);
  if (auto* album = ancestor<catAlbumMc>()) album->Reset();
  stage().root()->gotoAndStop("game");
}

}  // namespace wh
