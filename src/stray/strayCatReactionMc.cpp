#include "stray/strayCatReactionMc.h"

#include "house/gameClock.h"
#include "house/gardenRoom.h"
#include "house/mainScene.h"

namespace wh {

const strayCatReactionMc::Row* strayCatReactionMc::rowFor(int kind) {
  // Kinds 1..15 come for normal snacks and pay 10; 16..30 for rare ones and pay 20.
  static constexpr Row kRows[30] = {
      {10, "cat2SE"}, {10, "cat3SE"}, {10, "cat3SE"}, {10, "cat3SE"}, {10, "cat2SE"},
      {10, "cat3SE"}, {10, "cat3SE"}, {10, "cat2SE"}, {10, "cat2SE"}, {10, "cat3SE"},
      {10, "cat2SE"}, {10, "cat2SE"}, {10, "cat3SE"}, {10, "cat2SE"}, {10, "cat3SE"},
      {20, "cat3SE"}, {20, "cat2SE"}, {20, "cat3SE"}, {20, "cat2SE"}, {20, "cat3SE"},
      {20, "cat3SE"}, {20, "cat3SE"}, {20, "cat3SE"}, {20, "cat3SE"}, {20, "cat3SE"},
      {20, "cat3SE"}, {20, "cat3SE"}, {20, "cat3SE"}, {20, "cat3SE"}, {20, "cat3SE"},
  };
  return kind >= 1 && kind <= 30 ? &kRows[kind - 1] : nullptr;
}

void strayCatReactionMc::frameAction(int frame) {
  stop();
  if (frame != 2) return;
  // The kind is the frame of the slot's catMc that holds this reaction.
  int kind = parent() ? parent()->currentFrame() : 0;
  const Row* row = rowFor(kind);
  if (!row) return;
  rt::SaveStore& s = store();
  std::string visits = "fcat" + std::to_string(kind);
  int32_t seen = s.getInt32(visits);
  s.set(visits, seen < INT32_MAX ? seen + 1 : seen);  // a damaged save's count stays at the top
  if (auto* main = ancestor<mainScene>()) {
    main->coin = main->coin <= INT32_MAX - row->coins ? main->coin + row->coins : INT32_MAX;
    s.set("coin", main->coin);  // the reward is stored with the visit it pays for
  }
  s.flush();
  services().audio.playEffect(row->sound);
  if (rt::Clip* point = findChild("pointMc")) point->gotoAndPlay(2);
}

}  // namespace wh
