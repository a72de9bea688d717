// The at-home card on the story album: its clock button opens, over a dim, each member's
// hours at home on a weekday and at the weekend; its close button shuts it. Opening it reads
// the schedule and stores nothing.
#pragma once

#include "runtime/stage.h"

namespace wh {

class homeHoursMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"homeHoursMc", "shut", "hoursBtn"},
      {"homeHoursMc", "open", "closeBtn"},
  };
  static constexpr rt::LabelNeed kLabelNeeds[] = {
      {"homeHoursMc", "shut"},
      {"homeHoursMc", "open"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void openTap();
  void closeTap();
};

// One bar of a member's hours: chip h is the hour from 6 + h o'clock, "home" when the member
// is home for most of it. The member is the row's instance name; "weekendBar" reads the
// weekend, any other bar a weekday.
class homeBarMc : public rt::Clip {
 public:
  static constexpr int kHours = 18;  // 6:00 to 24:00, ten units of the house's clock each
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"homeBarMc", "1", "c0"},  {"homeBarMc", "1", "c1"},  {"homeBarMc", "1", "c2"},
      {"homeBarMc", "1", "c3"},  {"homeBarMc", "1", "c4"},  {"homeBarMc", "1", "c5"},
      {"homeBarMc", "1", "c6"},  {"homeBarMc", "1", "c7"},  {"homeBarMc", "1", "c8"},
      {"homeBarMc", "1", "c9"},  {"homeBarMc", "1", "c10"}, {"homeBarMc", "1", "c11"},
      {"homeBarMc", "1", "c12"}, {"homeBarMc", "1", "c13"}, {"homeBarMc", "1", "c14"},
      {"homeBarMc", "1", "c15"}, {"homeBarMc", "1", "c16"}, {"homeBarMc", "1", "c17"},
  };

  // Whether a member of `room` is home for most of hour `hour` (0 is 6:00) of that kind of day.
  static bool homeForTheHour(int room, bool weekend, int hour);

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
