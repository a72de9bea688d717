/*
 * Maps display names to member numbers and turns a level and its points into the gauge's texts and
 * bar length, with familyMemberMc as the source of each level's need.
 */
#include "family/fondness.h"

#include "family/familyMemberMc.h"

namespace wh {

int memberOfGauge(std::string_view instance) {
  if (instance == "em3") return 2;
  if (instance == "em2") return 3;
  if (instance == "em1") return 4;
  return 0;
}

int memberOfNotice(std::string_view instance) {
  if (instance == "story2Mc") return 2;
  if (instance == "story3Mc") return 3;
  if (instance == "story4Mc") return 4;
  return 0;
}

void gaugeTexts(int level, int points, std::string& hp, std::string& shin) {
  if (level <= 10) {
    hp = std::to_string(points) + "/" + std::to_string(familyMemberMc::pointsNeeded(level));
    shin = std::to_string(level);
  } else {
    hp = "---/---";
    shin = "MAX";
  }
}

int gaugeTenths(int level, int points) {
  if (level > 10) return 10;
  int need = familyMemberMc::pointsNeeded(level);
  if (points <= 0 || need <= 0) return 0;
  // Rounds down, so 20 of 60 gives 3 and 59 of 60 still 9; widened first so the product cannot
  // overflow.
  return points >= need ? 10 : static_cast<int>(int64_t{points} * 10 / need);
}

}  // namespace wh
