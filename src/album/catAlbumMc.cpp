/*
 * Starts a four-page pager and, whenever it is placed, sets profile clip k at k - 1 page widths
 * from x.
 */
#include "album/catAlbumMc.h"

#include <charconv>

namespace wh {

void catAlbumMc::frameAction(int) {
  stop();
  startPager(4, "room", child("ss"));
}

void catAlbumMc::placed(double x) {
  for (int k = 1; k <= 4; ++k)
    if (rt::Clip* plof = findChild("plof" + std::to_string(k) + "Mc"))
      plof->setX(x + kWidth * (k - 1));
}

}  // namespace wh
