#include "album/catAlbumMc.h"

#include <charconv>

namespace wh {

void catAlbumMc::frameAction(int) {
  stop();
  startPager(4, "room", child("ss"));
}

void catAlbumMc::placed(double x) {
  for (int k = 1; k <= 4; ++k)
    if (rt::Clip* plof = findChild("plof" + std::to_string(k) + "Mc")) plof->setX(x + kWidth * (k - 1));
}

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
  if (visits_ == 1) {
    store().set(key, 2);
    store().flush();
    visits_ = store().getInt32(key);
    child("newMc").setVisible(visits_ == 1);
  }
  auto* album = ancestor<catAlbumMc>();
  if (!album || !kind()) return;
  album->child("plof" + std::to_string(catAlbumMc::pageOf(kind())) + "Mc")
      .gotoAndStop(catAlbumMc::profileFrameOf(kind()));
}

void catProfileMc::frameAction(int frame) {
  stop();
  if (rt::Clip* pics = findChild("pics")) pics->gotoAndStop(frame);
  if (frame < 2) return;
  // plof2Mc shows kinds 10..18: frame j + 1 is kind 9 × (page − 1) + j.
  int page = name().size() > 4 ? name()[4] - '0' : 1;
  int kind = 9 * (page - 1) + frame - 1;
  int visits = store().getInt32("fcat" + std::to_string(kind));
  static_cast<rt::TextField&>(child("kaiText")).setText(std::to_string(int64_t{visits} - 1));
}

}  // namespace wh
