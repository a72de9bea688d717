/*
 * Shows only the right arrow on frame 1 and only the left one on frame 2; back disarms itself and
 * sends the album, if found, to "top".
 */
#include "album/storyPageNavMc.h"

#include <algorithm>
#include <charconv>

#include "album/storyAlbumMc.h"

namespace wh {

void storyPageNavMc::frameAction(int frame) {
  stop();
  child("rightBtn").setVisible(frame == 1);
  child("leftBtn").setVisible(frame == 2);
  addTap(child("backBtn"), &storyPageNavMc::backTap);
}

void storyPageNavMc::backTap() {
  removeTap(child("backBtn"), &storyPageNavMc::backTap);
  if (auto* album = ancestor<storyAlbumMc>()) album->gotoAndStop("top");
}

}  // namespace wh
