// The garden: the snack places with their stray-cat slots, the snack board, the bird feeder.
// Stray cats that are due come in one at a time, in slot order, each kind at most once per
// build of the garden.
#pragma once

#include "house/gardenRoom.h"

namespace wh {

class gardenRoomMc : public gardenRoom {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"gardenRoomMc", "1", "bg"},      {"gardenRoomMc", "1", "tchMc"},
      {"gardenRoomMc", "1", "setMc"},   {"gardenRoomMc", "1", "oyatuWin"},
      {"gardenRoomMc", "1", "nora1Mc"}, {"gardenRoomMc", "1", "nora2Mc"},
      {"gardenRoomMc", "1", "nora3Mc"}, {"gardenRoomMc", "1", "nora4Mc"},
      {"gardenRoomMc", "1", "bsetBtn"}, {"gardenRoomMc", "1", "toriMc"},
      {"gardenRoomMc", "1", "storyMc"},
  };

  void SetUp() override;

  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void build() override;

 private:
  void onTick();
  void snackSignTap();
  void feederTap();

  rt::ChildLink sign_{"tchMc"}, feeder_{"bsetBtn"};  // armed on every tick on screen
};

}  // namespace wh
