/*
 * Opens or dims a member's story buttons by the saved level, and opens a story on tap. The album's
 * current label picks the member, whose level key and mark prefix are used for the store. Without
 * a member, nothing is armed.
 */
#include "album/storyListMc.h"

#include <algorithm>
#include <charconv>

#include "album/storyAlbumMc.h"

namespace wh {
namespace {

// "st7Btn" is story 7.
int storyOfButton(const std::string& name) {
  // Stays 0 when the name has another shape or no leading digits in its middle part, and callers
  // take 0 as "not a story button".
  int n = 0;
  if (name.size() > 5 && name.starts_with("st") && name.ends_with("Btn"))
    std::from_chars(name.data() + 2, name.data() + name.size() - 3, n);
  return n;
}

}  // namespace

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
    // The level must be above the story's number: level 3 opens stories 1 and 2, while story 3
    // waits for level 4.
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
  // The key joins prefix and number, as in "ma7"; frameAction reads the same key to hide the mark.
  store().set(m->markPrefix + std::to_string(n), true);
  store().flush();
  e.target->child("newMc").setVisible(false);
  // The viewer is the story page's storyMc, beside the pager that holds this list.
  if (rt::Clip* page = parent() ? parent()->parent() : nullptr)
    page->child("storyMc").gotoAndStop(n + 1);
}

}  // namespace wh
