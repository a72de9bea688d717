// The bird at the feeder (`toriMc`), the garden's story popup holder (`storyMc`) and the popup
// in it: a tapped bird tells one of its five stories, and the story is recorded.
#pragma once

#include "house/randGetInt.h"
#include "runtime/stage.h"

namespace wh {

class gardenRoom;

class birdVisitMc : public rt::Clip {
 public:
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

class gardenStoryMc : public rt::Clip {
 public:
  int stflag = 1;  // the story 1..5 to show
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;
};

class birdStoryPopupMc : public rt::Clip {
 public:
  static constexpr int kOpeningEnd = 30;

 protected:
  void frameAction(int frame) override;

 private:
  void closeTap();
};

}  // namespace wh
