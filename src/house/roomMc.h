// What the four rooms share: building on frame 1 (frame 2 holds nothing, so a visit to frame 2
// rebuilds the room from the store), `SetUp` when the player swipes to it, and the spot flags
// by which the places of a room agree where the room's cat is.
//
// Spot flags: 0 free, 1 the cat is here, 2 the cat went elsewhere and this place must let go.
// Index 0 is the family member's `hito`; 1..8 are `itme1`..`itme8` (in the garden `cat1`..`cat4`).
#pragma once

#include <array>

#include "runtime/stage.h"

namespace wh {

class mainScene;

class roomMc : public rt::Clip {
 public:
  static constexpr int kHito = 0;

  virtual void SetUp() {}
  // The main scene's `p` for which this room is on screen.
  virtual int number() const { return 0; }
  // How many `itme` flags the room's places use.
  virtual int flagCount() const { return 0; }

  int flag(int index) const { return index >= 0 && index < 9 ? flags_[index] : 0; }
  void setFlag(int index, int value) {
    if (index >= 0 && index < 9) flags_[index] = value;
  }
  // A place takes the cat: its own flag becomes 1 and every other flag of the room that holds
  // the cat (1) must let go (2).
  void claim(int index);

  mainScene& main();
  bool onScreen();
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;
  virtual void build() {}
  // Night picture and the night layer over the room's contents while the clock says so;
  // true when it is night.
  bool showNightIfDue(int minit);

 private:
  // The flags belong to the room clip: a rebuild keeps them.
  std::array<int, 9> flags_{};
  rt::ParentLink<mainScene> main_;  // asked for on every tick of the room's places
};

}  // namespace wh
