// How fondness shows: the gauge on the story album, the mark inside a member's clip, and the
// level-up notice of the main scene with its window.
#pragma once

#include "runtime/stage.h"

namespace wh {

// The member numbers (2 daughter, 3 father, 4 mother) the displays are named for.
int memberOfGauge(std::string_view instance);   // em3 2, em2 3, em1 4
int memberOfNotice(std::string_view instance);  // story2Mc 2, story3Mc 3, story4Mc 4

// Points and level as the gauge writes them: "20/60" and "1", or "---/---" and "MAX".
void gaugeTexts(int level, int points, std::string& hp, std::string& shin);

class loveGaugeMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void show();
};

class loveMarkMc : public rt::Clip {
 public:
  static constexpr int kLastFrame = 32;

 protected:
  void frameAction(int frame) override;
};

class loveNoticeMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

class loveUpWinMc : public rt::Clip {
 public:
  static constexpr int kOpeningEnd = 30;

 protected:
  void frameAction(int frame) override;

 private:
  void closeTap();
};

}  // namespace wh
