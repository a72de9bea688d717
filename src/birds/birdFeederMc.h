// The bird feeder in the garden (`bsetBtn`): the stand in use and the seed in it; once the
// seed's wait has passed on the wall clock, the stand's bird sits at the feeder.
#pragma once

#include "runtime/stage.h"

namespace wh {

class gardenRoom;

class birdFeederMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"birdFeederMc", "1", "daiMc"},
      {"birdFeederMc", "1", "esaMc"},
  };

  // The wait for a bird of seed kind 2..4, or 0 for any other value.
  static int waitOf(int esa);

  void SetUp();
  void emSet();    // waiting: no bird, the seed shows
  void toriAdd();  // the bird arrives and eats the seed

  int dai = 1;
  int esa = 0;
  int maxCount = 0;
  bool mflag = false;
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void onTick();
  gardenRoom& garden();

  rt::SaveStore::Key toriTime_;  // read on every tick while a bird is due
  rt::ParentLink<gardenRoom> garden_;
};

}  // namespace wh
