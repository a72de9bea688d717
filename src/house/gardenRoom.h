// What the garden's children (the stray-cat slots, the snack board, the bird feeder and its
// visits) see of it: the room's state they raise and lower. The garden (gardenRoomMc)
// builds on it.
#pragma once

#include <array>
#include <vector>

#include "house/roomMc.h"

namespace wh {

class gardenRoom : public roomMc {
 public:
  int number() const override { return 1; }
  int flagCount() const override { return 4; }  // the slots' cat1..cat4

  // Slot N has a stray cat due to arrive (raised by the slot, lowered by its catAdd).
  std::array<bool, 5> catFlag{};  // index 1..4
  bool bflag = false;             // a bird is at the feeder
  std::vector<int> a;             // kinds that arrived since the garden was built
};

}  // namespace wh
