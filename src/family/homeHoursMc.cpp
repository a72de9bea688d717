/*
 * Opens and shuts the card of home hours by moving between its two labelled frames, each of which
 * wires its own button. The bars work out their chips from familyMemberMc::isHome(), so they
 * follow the same schedule as the members themselves.
 */
#include "family/homeHoursMc.h"

#include "family/familyMemberMc.h"
#include "house/gameClock.h"

namespace wh {

void homeHoursMc::frameAction(int frame) {
  stop();
  if (frame == 1)
    addTap(child("hoursBtn"), &homeHoursMc::openTap);
  else
    addTap(child("closeBtn"), &homeHoursMc::closeTap);
}

void homeHoursMc::openTap() {
  gotoAndStop("open");
}

void homeHoursMc::closeTap() {
  gotoAndStop("shut");
}

bool homeBarMc::homeForTheHour(int room, bool weekend, int hour) {
  constexpr int kUnits = kUnitsPerDay / kHours;
  // One day stands for its kind, as isHome() treats 1 to 5 alike and 6 and 7 alike.
  const int week = weekend ? 6 : 1;
  int home = 0;
  for (int m = hour * kUnits; m < (hour + 1) * kUnits; ++m)
    home += familyMemberMc::isHome(room, week, m) ? 1 : 0;
  // Strictly more than half: 5 units of 10 do not count as home.
  return 2 * home > kUnits;
}

void homeBarMc::frameAction(int) {
  stop();
  const familyMemberMc::Row* row = parent() ? familyMemberMc::rowFor(parent()->name()) : nullptr;
  if (!row) {
    stage().fail(path() + ": no family member row for this bar's row");
    return;
  }
  const bool weekend = name() == "weekendBar";
  for (int h = 0; h < kHours; ++h)
    child("c" + std::to_string(h)).gotoAndStop(homeForTheHour(row->room, weekend, h) ? 2 : 1);
}

}  // namespace wh
