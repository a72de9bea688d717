/*
 * Reads its bird's saved list: an empty one leaves the entry on frame 1, otherwise it moves to
 * frame 2, where a tap opens the album at that bird. A 0 in the list records an earlier tap and
 * hides newMc.
 */
#include "album/birdAlbumEntryMc.h"

#include <algorithm>

#include "album/birdAlbumMc.h"

namespace wh {

int birdAlbumEntryMc::bird() const {
  // em4 gives 4; a name outside em1 to em6 gives 0.
  const std::string& n = name();
  return n.size() == 3 && n.starts_with("em") && n[2] >= '1' && n[2] <= '6' ? n[2] - '0' : 0;
}

void birdAlbumEntryMc::frameAction(int frame) {
  stop();
  list_ = store().getIntList(birdAlbumMc::listKey(bird())).value_or(rt::IntList{});
  if (frame == 1) {
    if (!list_.empty()) gotoAndStop(2);
    return;
  }
  setUp();
  addTap(child("st1Btn"), &birdAlbumEntryMc::onTap);
}

void birdAlbumEntryMc::setUp() {
  auto it = std::find(list_.begin(), list_.end(), 0);
  marker_ = it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
  child("newMc").setVisible(marker_ < 0);
}

void birdAlbumEntryMc::onTap() {
  if (marker_ < 0) {
    list_.push_back(0);
    store().set(birdAlbumMc::listKey(bird()), list_);
    store().flush();
    setUp();
  }
  if (auto* album = ancestor<birdAlbumMc>()) album->gotoAndStop("tori" + std::to_string(bird()));
}

}  // namespace wh
