/*
 * Reaching frame 2 fills the save with a new player's values, flushes them in one go and sends the
 * root to the tutorial. `ft` is not among the values written here; the tutorial sets it at its
 * end.
 */
#include "app/newGameMc.h"

#include <string>

#include "stray/snackCatalogue.h"

namespace wh {

void newGameMc::writeNewGame(rt::SaveStore& store) {
  SnackList normal, rare;
  for (int i = 1; i <= 12; ++i) normal.push_back({"n" + std::to_string(i) + "Mc", 0});
  for (int i = 1; i <= 15; ++i) rare.push_back({"r" + std::to_string(i) + "Mc", 0});
  store.set("itemList", normal);
  store.set("itemRlist", rare);
  // The lists `ftori1` to `ftori6` start empty; birdVisitMc adds each story the first time it is
  // met.
  for (int b = 1; b <= 6; ++b) store.set("ftori" + std::to_string(b), rt::IntList{});
  store.set("coin", 100);
  store.set("room", 3);  // the player starts in the father's room
  store.set("dai", 1);
  store.set("week", 1);
  // The number goes inside the key: r = 2 writes gift2Flag, c2love, c2exp, c2cat and cat2time.
  for (int r = 2; r <= 4; ++r) {
    std::string n = std::to_string(r);
    store.set("gift" + n + "Flag", false);
    store.set("c" + n + "love", 1);
    store.set("c" + n + "exp", 0);
    store.set("c" + n + "cat", 1);
    store.set("cat" + n + "time", 0);
  }
  for (int i = 1; i <= 12; ++i) store.set("item" + std::to_string(i) + "time", 0);
  for (int i = 1; i <= 4; ++i) store.set("nora" + std::to_string(i) + "time", 0);
}

void newGameMc::frameAction(int frame) {
  if (frame != 2) return;  // frame 1 has no action and plays on
  stop();
  writeNewGame(store());
  store().flush();
  stage().root()->gotoAndStop("tyut");
}

}  // namespace wh
