/*
 * Arms a page's back button; a tap disarms it, then sends the enclosing album, if one is found, to
 * "top".
 */
#include "album/birdPageBackMc.h"

#include <algorithm>

#include "album/birdAlbumMc.h"

namespace wh {

void birdPageBackMc::frameAction(int) {
  stop();
  addTap(child("backBtn"), &birdPageBackMc::backTap);
}

void birdPageBackMc::backTap() {
  removeTap(child("backBtn"), &birdPageBackMc::backTap);
  if (auto* album = ancestor<birdAlbumMc>()) album->gotoAndStop("top");
}

}  // namespace wh
