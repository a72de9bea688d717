/*
 * Stops and starts a two-page pager over the "room" children.
 */
#include "album/storyPagerMc.h"

#include <algorithm>
#include <charconv>

namespace wh {

void storyPagerMc::frameAction(int) {
  stop();
  startPager(2, "room", child("ss"));
}

}  // namespace wh
