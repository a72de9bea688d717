// The little fondness gauge by a member in their room: a heart with the level and a bar of
// the way to the next one, read as the story album reads them. It holds still; after a visit
// the bar fills to its new length over a few frames and stops again.
#pragma once

#include "runtime/stage.h"

namespace wh {

class loveMeterMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"loveMeterMc", "1", "lvText"},
  };
  // Frame 1 is an empty bar, frame 11 a full one.
  static constexpr int kFrames = 11;

  // Reads the member's level and points again; a longer bar fills to its length.
  void refresh();
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void read(int& level, int& tenths);
  void onTick();
  int target_ = 1;
  int level_ = 0;
  bool started_ = false;
};

}  // namespace wh
