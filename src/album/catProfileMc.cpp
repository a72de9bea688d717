#include "album/catProfileMc.h"

#include <charconv>

namespace wh {

void catProfileMc::frameAction(int frame) {
  stop();
  if (rt::Clip* pics = findChild("pics")) pics->gotoAndStop(frame);
  if (frame < 2) return;
  // plof2Mc shows kinds 10..18: frame j + 1 is kind 9 × (page − 1) + j.
  int page = name().size() > 4 ? name()[4] - '0' : 1;
  int kind = 9 * (page - 1) + frame - 1;
  int visits = store().getInt32("fcat" + std::to_string(kind));
  static_cast<rt::TextField&>(child("kaiText")).setText(std::to_string(int64_t{visits} - 1));
}

}  // namespace wh
