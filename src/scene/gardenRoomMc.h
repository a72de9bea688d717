// The garden: the snack places with their stray-cat slots, the snack board, the bird feeder.
// Stray cats that are due come in one at a time, in slot order, each kind at most once per
// build of the garden.
#pragma once

#include "house/gardenRoom.h"

namespace wh {

class gardenRoomMc : public gardenRoom {
 public:
  void SetUp() override;

  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void build() override;

 private:
  void onTick();
  void snackSignTap();
  void feederTap();
};

}  // namespace wh
