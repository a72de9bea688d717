#include "stray/strayCatSlotMc.h"

#include "scene/gardenRoomMc.h"

namespace wh {

int strayCatSlotMc::slot() const {
  const std::string& n = name();
  return n.size() == 7 && n.starts_with("nora") && n[4] >= '1' && n[4] <= '4' ? n[4] - '0' : 0;
}

void strayCatSlotMc::catAdd() {
  if (int n = slot()) parentAs<gardenRoomMc>().catFlag[n] = false;
}

}  // namespace wh
