/*
 * Stops and arms the back button; a tap disarms it before the root goes to the game screen.
 */
#include "album/birdAlbumTopMc.h"

#include <algorithm>

namespace wh {

void birdAlbumTopMc::frameAction(int) {
  stop();
  addTap(child("backBtn"), &birdAlbumTopMc::backTap);
}

void birdAlbumTopMc::backTap() {
  removeTap(child("backBtn"), &birdAlbumTopMc::backTap);
  stage().root()->gotoAndStop("game");
}

}  // namespace wh
