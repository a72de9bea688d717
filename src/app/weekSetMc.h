// The weekday on the coin bar: played from frame 1 by the clock update, it lands on frame 2
// a tick later and shows the stored `week`.
#pragma once

#include "runtime/stage.h"

namespace wh {

class weekSetMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"weekSetMc", "2", "WeekMc"},
  };

 protected:
  void frameAction(int frame) override {
    if (frame != 2) return;
    stop();
    int week = store().getInt32("week");
    if (week >= 1 && week <= 7) child("WeekMc").gotoAndStop(week);
  }
};

}  // namespace wh
