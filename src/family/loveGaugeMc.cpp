#include "family/loveGaugeMc.h"

#include "family/fondness.h"

namespace wh {

void loveGaugeMc::frameAction(int frame) {
  // The mother's gauge plays on to its second frame and shows there, one frame later.
  if (name() == "em1") {
    if (frame == 2) {
      stop();
      show();
    }
    return;
  }
  stop();
  if (frame == 1) show();
}

void loveGaugeMc::show() {
  int m = memberOfGauge(name());
  std::string hp, shin;
  gaugeTexts(store().getInt32(loveKey(m, "love")), store().getInt32(loveKey(m, "exp")), hp, shin);
  static_cast<rt::TextField&>(child("hpText")).setText(hp);
  static_cast<rt::TextField&>(child("shinText")).setText(shin);
}

}  // namespace wh
