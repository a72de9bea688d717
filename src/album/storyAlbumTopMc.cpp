/*
 * Sends the parent clip to a member's page when that gauge is tapped, or the root to the game
 * screen on back.
 */
#include "album/storyAlbumTopMc.h"

#include <algorithm>
#include <charconv>

namespace wh {

void storyAlbumTopMc::frameAction(int) {
  stop();
  addTap(child("em1"), &storyAlbumTopMc::momTap);
  addTap(child("em2"), &storyAlbumTopMc::dadTap);
  addTap(child("em3"), &storyAlbumTopMc::daughterTap);
  addTap(child("backBtn"), &storyAlbumTopMc::backTap);
}

// Takes off all four handlers whichever one was tapped, so none stays armed once the page is left;
// frameAction adds them again when it next runs.
void storyAlbumTopMc::disarm() {
  removeTap(child("em1"), &storyAlbumTopMc::momTap);
  removeTap(child("em2"), &storyAlbumTopMc::dadTap);
  removeTap(child("em3"), &storyAlbumTopMc::daughterTap);
  removeTap(child("backBtn"), &storyAlbumTopMc::backTap);
}

void storyAlbumTopMc::momTap() {
  disarm();
  parent()->gotoAndStop("mama");
}

void storyAlbumTopMc::dadTap() {
  disarm();
  parent()->gotoAndStop("papa");
}

void storyAlbumTopMc::daughterTap() {
  disarm();
  parent()->gotoAndStop("musume");
}

void storyAlbumTopMc::backTap() {
  disarm();
  stage().root()->gotoAndStop("game");
}

}  // namespace wh
