#include "album/birdAlbumMc.h"

#include <algorithm>

namespace wh {
namespace {

std::string listKey(int bird) { return "ftori" + std::to_string(bird); }

// "st3Btn" is story 3.
int storyOfButton(const std::string& name) {
  return name.size() == 6 && name.starts_with("st") && name[2] >= '1' && name[2] <= '5' &&
                 name.ends_with("Btn")
             ? name[2] - '0'
             : 0;
}

}  // namespace

int birdAlbumMc::birdOfLabel(std::string_view label) {
  return label.size() == 5 && label.starts_with("tori") && label[4] >= '1' && label[4] <= '6'
             ? label[4] - '0'
             : 0;
}

void birdAlbumTopMc::frameAction(int) {
  stop();
  addTap(child("backBtn"), &birdAlbumTopMc::backTap);
}

void birdAlbumTopMc::backTap() {
  removeTap(child("backBtn"), &birdAlbumTopMc::backTap);
  stage().root()->gotoAndStop("game");
}

int birdAlbumEntryMc::bird() const {
  const std::string& n = name();
  return n.size() == 3 && n.starts_with("em") && n[2] >= '1' && n[2] <= '6' ? n[2] - '0' : 0;
}

void birdAlbumEntryMc::frameAction(int frame) {
  stop();
  list_ = store().getIntList(listKey(bird())).value_or(rt::IntList{});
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
    store().set(listKey(bird()), list_);
    store().flush();
    setUp();
  }
  if (auto* album = ancestor<birdAlbumMc>()) album->gotoAndStop("tori" + std::to_string(bird()));
}

int birdStoryListMc::bird() {
  auto* album = ancestor<birdAlbumMc>();
  return album ? birdAlbumMc::birdOfLabel(album->currentLabel()) : 0;
}

void birdStoryListMc::frameAction(int) {
  stop();
  const int b = bird();
  if (!b) return;
  rt::IntList met = store().getIntList(listKey(b)).value_or(rt::IntList{});
  for (const auto& c : children()) {
    int s = storyOfButton(c->name());
    if (!s) continue;
    if (auto* num = dynamic_cast<rt::TextField*>(c->findChild("num")))
      num->setText("Story " + std::to_string(s));
    if (std::find(met.begin(), met.end(), s) != met.end()) {
      if (store().getBool("t" + std::to_string(b) + "n" + std::to_string(s)))
        c->child("newMc").setVisible(false);
      attach(rt::EventType::Tap, {c.get(), 0}, &birdStoryListMc::onTap);
    } else {
      c->child("newMc").setVisible(false);
      c->setAlpha(0.3);
    }
  }
}

void birdStoryListMc::onTap(rt::Event& e) {
  const int b = bird();
  int s = e.target ? storyOfButton(e.target->name()) : 0;
  if (!b || !s) return;
  store().set("t" + std::to_string(b) + "n" + std::to_string(s), true);
  store().flush();
  e.target->child("newMc").setVisible(false);
  if (rt::Clip* viewer = parent() ? parent()->findChild("storyMc") : nullptr)
    viewer->gotoAndStop(s + 1);
}

void birdPageBackMc::frameAction(int) {
  stop();
  addTap(child("backBtn"), &birdPageBackMc::backTap);
}

void birdPageBackMc::backTap() {
  removeTap(child("backBtn"), &birdPageBackMc::backTap);
  if (auto* album = ancestor<birdAlbumMc>()) album->gotoAndStop("top");
}

}  // namespace wh
