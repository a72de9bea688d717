// What the main scene's children see of it: the live coin balance, the room on screen, the
// video offer's flag and the buttons they hide while a window of theirs is open. The play
// screen (gameSceneMc) implements it; rooms, spots, members and windows reach it only here.
#pragma once

#include "runtime/stage.h"

namespace wh {

class roomMc;

class mainScene : public rt::Clip {
 public:
  int coin = 0;        // the live balance; stored on the way out
  int p = 3;           // room on screen: 1 garden, 2 daughter, 3 father, 4 mother
  bool mflag = false;  // a video offer is open

  // Hide or show the video button, the coin bar and the menu (off2Btn/on2Btn keep the bar).
  virtual void offBtn() = 0;
  virtual void onBtn() = 0;
  virtual void off2Btn() = 0;
  virtual void on2Btn() = 0;
  virtual roomMc& room(int k) = 0;
};

// The main scene that is `child`'s parent; fails loudly, as parentAs does, when it is not.
mainScene& parentScene(rt::Clip& child);

}  // namespace wh
