#include "album/storyAlbumMc.h"

#include <algorithm>
#include <charconv>

namespace wh {
namespace {

constexpr storyAlbumMc::Member kMembers[] = {
    {"mama", "c4love", "ma"}, {"papa", "c3love", "pa"}, {"musume", "c2love", "mu"}};

// "st7Btn" is story 7.
int storyOfButton(const std::string& name) {
  int n = 0;
  if (name.size() > 5 && name.starts_with("st") && name.ends_with("Btn"))
    std::from_chars(name.data() + 2, name.data() + name.size() - 3, n);
  return n;
}

}  // namespace

const storyAlbumMc::Member* storyAlbumMc::memberFor(std::string_view label) {
  for (const Member& m : kMembers)
    if (label == m.label) return &m;
  return nullptr;
}

void storyAlbumMc::frameAction(int) {
  stop();
}

void storyAlbumTopMc::frameAction(int) {
  stop();
  addTap(child("em1"), &storyAlbumTopMc::momTap);
  addTap(child("em2"), &storyAlbumTopMc::dadTap);
  addTap(child("em3"), &storyAlbumTopMc::daughterTap);
  addTap(child("backBtn"), &storyAlbumTopMc::backTap);
}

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

void storyPagerMc::frameAction(int) {
  stop();
  startPager(2, "room", child("ss"));
}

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

const storyAlbumMc::Member* storyListMc::member() {
  auto* album = ancestor<storyAlbumMc>();
  return album ? storyAlbumMc::memberFor(album->currentLabel()) : nullptr;
}

void storyListMc::frameAction(int) {
  stop();
  const storyAlbumMc::Member* m = member();
  if (!m) return;
  int level = store().getInt32(m->levelKey);
  for (const auto& c : children()) {
    int n = storyOfButton(c->name());
    if (!n) continue;
    rt::Clip& button = *c;
    if (auto* num = dynamic_cast<rt::TextField*>(button.findChild("num")))
      num->setText(std::to_string(n));
    if (level > n) {
      if (store().getBool(m->markPrefix + std::to_string(n)))
        button.child("newMc").setVisible(false);
      attach(rt::EventType::Tap, {&button, 0}, &storyListMc::onTap);
    } else {
      button.child("newMc").setVisible(false);
      button.setAlpha(0.3);
    }
  }
}

void storyListMc::onTap(rt::Event& e) {
  const storyAlbumMc::Member* m = member();
  int n = e.target ? storyOfButton(e.target->name()) : 0;
  if (!m || !n) return;
  store().set(m->markPrefix + std::to_string(n), true);
  store().flush();
  e.target->child("newMc").setVisible(false);
  // The viewer is the story page's storyMc, beside the pager that holds this list.
  if (rt::Clip* page = parent() ? parent()->parent() : nullptr)
    page->child("storyMc").gotoAndStop(n + 1);
}

void storyViewerMc::frameAction(int frame) {
  stop();
  rt::Clip* pages = findChild("pages");
  if (!pages) return;
  pages->gotoAndStop(frame - 1);
  // A story's text is its title, a blank line, then its body.
  rt::Clip* title = findChild("title");
  rt::Clip* body = pages->findChild("story");
  if (!title || !title->isTextField() || !body || !body->isTextField()) return;
  auto& bodyField = static_cast<rt::TextField&>(*body);
  std::string text = bodyField.text();
  size_t gap = text.find("\n\n");
  if (gap == std::string::npos) {
    static_cast<rt::TextField*>(title)->setText("");
    return;
  }
  static_cast<rt::TextField*>(title)->setText(text.substr(0, gap));
  // Padded to the page's lines, so a short story starts right under its title too.
  std::string rest = text.substr(gap + 2);
  std::string_view lines = classData().prop("bodyLines");
  int want = 0;
  std::from_chars(lines.data(), lines.data() + lines.size(), want);
  for (int n = static_cast<int>(std::count(rest.begin(), rest.end(), '\n')) + 1; n < want; ++n)
    rest += '\n';
  bodyField.setText(std::move(rest));
}

void storyCloseMc::frameAction(int) {
  stop();
  addTap(child("closeBtn"), &storyCloseMc::closeTap);
}

void storyCloseMc::closeTap() {
  removeTap(child("closeBtn"), &storyCloseMc::closeTap);
  parent()->gotoAndStop(1);
}

}  // namespace wh
