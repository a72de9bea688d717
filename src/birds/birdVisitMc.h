// The bird at the feeder (`toriMc`): a tapped bird tells one of its five stories (through the
// garden's `storyMc`), and the story is recorded.
#pragma once

#include "house/randGetInt.h"
#include "runtime/stage.h"

namespace wh {

class gardenRoom;

class birdVisitMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"birdVisitMc", "2", "tori1Mc"},
      {"birdVisitMc", "7", "tori6Mc"},
  };

  int rand_old() const { return draw_.previous(); }
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void onTap();
  rt::Clip* bird();
  gardenRoom& garden();
  RandGetInt draw_;
};

}  // namespace wh
