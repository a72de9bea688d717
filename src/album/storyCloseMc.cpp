/*
 * Arms the close button; a tap disarms it and returns the parent to frame 1, a viewer's closed
 * state.
 */
#include "album/storyCloseMc.h"

#include <algorithm>
#include <charconv>

namespace wh {

void storyCloseMc::frameAction(int) {
  stop();
  addTap(child("closeBtn"), &storyCloseMc::closeTap);
}

void storyCloseMc::closeTap() {
  removeTap(child("closeBtn"), &storyCloseMc::closeTap);
  parent()->gotoAndStop(1);
}

}  // namespace wh
