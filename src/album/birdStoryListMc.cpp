/*
 * Opens or dims the story buttons for the bird whose page the album shows, and opens a story on
 * tap. The bird comes from the album's current label, so the list does nothing off a bird's page.
 * The saved list of told stories decides which buttons are armed.
 */
#include "album/birdStoryListMc.h"

#include <algorithm>

#include "album/birdAlbumMc.h"

namespace wh {
namespace {

// "st3Btn" is story 3.
int storyOfButton(const std::string& name) {
  return name.size() == 6 && name.starts_with("st") && name[2] >= '1' && name[2] <= '5' &&
                 name.ends_with("Btn")
             ? name[2] - '0'
             : 0;
}

}  // namespace

int birdStoryListMc::bird() {
  auto* album = ancestor<birdAlbumMc>();
  return album ? birdAlbumMc::birdOfLabel(album->currentLabel()) : 0;
}

void birdStoryListMc::frameAction(int) {
  stop();
  const int b = bird();
  if (!b) return;
  rt::IntList met = store().getIntList(birdAlbumMc::listKey(b)).value_or(rt::IntList{});
  for (const auto& c : children()) {
    int s = storyOfButton(c->name());
    if (!s) continue;
    if (auto* num = dynamic_cast<rt::TextField*>(c->findChild("num")))
      num->setText("Story " + std::to_string(s));
    if (std::find(met.begin(), met.end(), s) != met.end()) {
      // The flag is per bird and story: "t2n3" set means story 3 of bird 2 has been opened, so its
      // new mark goes.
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
  // Frame 1 of the viewer is its closed state, so story 3 opens on frame 4.
  if (rt::Clip* viewer = parent() ? parent()->findChild("storyMc") : nullptr)
    viewer->gotoAndStop(s + 1);
}

}  // namespace wh
