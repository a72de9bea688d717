/*
 * A tap on the visiting bird draws a story, opens it with the music stopped, records it as met and
 * empties the feeder. Frame n + 1 stands for bird n, so frame 1 has no bird to tap.
 */
#include "birds/birdVisitMc.h"

#include <algorithm>

#include "birds/birdFeederMc.h"
#include "birds/gardenStoryMc.h"
#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

gardenRoom& birdVisitMc::garden() {
  return parentAs<gardenRoom>();
}

rt::Clip* birdVisitMc::bird() {
  int n = currentFrame() - 1;
  return n >= 1 && n <= 6 ? findChild("tori" + std::to_string(n) + "Mc") : nullptr;
}

void birdVisitMc::frameAction(int) {
  stop();
  // Each arrival takes one tap.
  if (rt::Clip* b = bird()) addTap(*b, &birdVisitMc::onTap);
}

void birdVisitMc::onTap() {
  rt::Clip* b = bird();
  if (!b) return;
  removeTap(*b, &birdVisitMc::onTap);
  const int n = currentFrame() - 1;
  const int k = draw_.draw(services().random, 5, 1);
  stage().root()->child("bgmc").gotoAndStop(2);
  garden().main().offBtn();
  auto& story = garden().childAs<gardenStoryMc>("storyMc");
  // birdStoryPopupMc reads `stflag` from this holder, so it is set before the holder changes
  // frame.
  story.stflag = k;
  story.gotoAndStop(n + 1);

  rt::SaveStore& s = store();
  std::string key = "ftori" + std::to_string(n);
  // A missing list counts as empty, and a story already in it is not added twice.
  rt::IntList met = s.getIntList(key).value_or(rt::IntList{});
  if (std::find(met.begin(), met.end(), k) == met.end()) {
    met.push_back(k);
    s.set(key, met);
    s.flush();
  }
  garden().bflag = false;
  // Stored before `SetUp`, which reads it back: below 2 means no seed, and a zero time lets the
  // next seed start its own wait.
  s.set("esa", 1);
  s.set("toriTime", 0);
  s.flush();
  // The first bird stays on the feeder behind its story; the others leave at once.
  if (n != 1) garden().childAs<birdFeederMc>("bsetBtn").SetUp();
}

std::optional<rt::Value> birdVisitMc::property(std::string_view name) const {
  if (name == "rand_old") return rt::Value(rand_old());
  return std::nullopt;
}

}  // namespace wh
