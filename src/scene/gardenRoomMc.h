// The garden: the snack places with their stray-cat slots, the snack board, the bird feeder.
// Stray cats that are due come in one at a time, in slot order, each kind at most once per
// build of the garden.
#pragma once

#include <array>
#include <vector>

#include "scene/roomMc.h"

namespace wh {

class gardenRoomMc : public roomMc {
 public:
  void SetUp() override;
  int number() const override { return 1; }
  int flagCount() const override { return 4; }  // the slots' cat1..cat4

  // Slot N has a stray cat due to arrive (raised by the slot, lowered by its catAdd).
  std::array<bool, 5> catFlag{};  // index 1..4
  bool bflag = false;             // a bird is at the feeder
  std::vector<int> a;             // kinds that arrived since the garden was built

  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void build() override;

 private:
  void onTick();
  void snackSignTap();
  void feederTap();
};

}  // namespace wh
