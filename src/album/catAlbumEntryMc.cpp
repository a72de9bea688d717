/*
 * Shows a cat kind as met or unmet from its saved number, and opens its profile on tap. Frame 1
 * moves on to frame 2 once the number reaches 1; there, exactly 1 shows the new mark.
 */
#include "album/catAlbumEntryMc.h"

#include <charconv>

#include "album/catAlbumMc.h"

namespace wh {

int catAlbumEntryMc::kind() const {
  // "kind12Mc" is kind 12.
  const std::string& n = name();
  int k = 0;
  if (n.size() > 6 && n.starts_with("kind") && n.ends_with("Mc"))
    std::from_chars(n.data() + 4, n.data() + n.size() - 2, k);
  return k >= 1 && k <= 30 ? k : 0;
}

void catAlbumEntryMc::frameAction(int frame) {
  stop();
  std::string key = "fcat" + std::to_string(kind());
  visits_ = store().getInt32(key);
  if (frame == 1) {
    if (visits_ >= 1) gotoAndStop(2);
    return;
  }
  child("newMc").setVisible(visits_ == 1);
  addTap(child("st1Btn"), &catAlbumEntryMc::onTap);
}

void catAlbumEntryMc::onTap() {
  std::string key = "fcat" + std::to_string(kind());
  // Raised to 2 before the profile opens, because the profile shows the saved number minus one: 2
  // reads as 1.
  if (visits_ == 1) {
    store().set(key, 2);
    store().flush();
    visits_ = store().getInt32(key);
    child("newMc").setVisible(visits_ == 1);
  }
  auto* album = ancestor<catAlbumMc>();
  if (!album || !kind()) return;
  // Kind 12 is on page 2, so plof2Mc goes to frame 12 - 9 + 1 = 4.
  album->child("plof" + std::to_string(catAlbumMc::pageOf(kind())) + "Mc")
      .gotoAndStop(catAlbumMc::profileFrameOf(kind()));
}

}  // namespace wh
