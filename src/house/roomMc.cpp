#include "house/roomMc.h"

#include <string>

#include "house/gameClock.h"
#include "house/mainScene.h"

namespace wh {

void roomMc::frameAction(int frame) {
  stop();
  if (frame == 2) {
    gotoAndStop(1);  // frame 2 holds none of the room's children: back on 1 they are new
    return;
  }
  build();
}

void roomMc::claim(int index) {
  for (int i = 0; i <= flagCount(); ++i)
    if (i != index && flags_[i] == 1) flags_[i] = 2;
  setFlag(index, 1);
}

mainScene& roomMc::main() {
  if (mainScene* scene = main_.of(*this)) return *scene;
  return parentScene(*this);  // fails loudly
}

bool roomMc::onScreen() {
  return main().p == number();
}

bool roomMc::showNightIfDue(int minit) {
  if (!isNight(minit)) return false;
  child("bg").gotoAndStop(2);
  child("nightMc").gotoAndStop(2);  // one layer darkens all the room holds; its lights stay
  return true;
}

std::optional<rt::Value> roomMc::property(std::string_view name) const {
  if (name == "hito") return rt::Value(flags_[kHito]);
  if (name.size() == 5 && name.starts_with("itme") && name[4] >= '1' && name[4] <= '8')
    return rt::Value(flags_[name[4] - '0']);
  return std::nullopt;
}

}  // namespace wh
