// How fondness is read where it shows: the member a display is named for, the gauge's texts
// and the save keys of a member's level and points.
#pragma once

#include <string>
#include <string_view>

namespace wh {

// The member numbers (2 daughter, 3 father, 4 mother) the displays are named for.
int memberOfGauge(std::string_view instance);   // em3 2, em2 3, em1 4
int memberOfNotice(std::string_view instance);  // story2Mc 2, story3Mc 3, story4Mc 4

// Points and level as the gauge writes them: "20/60" and "1", or "---/---" and "MAX".
void gaugeTexts(int level, int points, std::string& hp, std::string& shin);

// How far a member is from the next level, in tenths (0..10): the points over the level's
// need, as the gauge's "20/60" reads; the top level shows a full bar.
int gaugeTenths(int level, int points);

// A member's save key: c2love, c3exp, …
inline std::string loveKey(int member, const char* suffix) {
  return "c" + std::to_string(member) + suffix;
}

}  // namespace wh
