#include "app/saveWarningMc.h"

namespace wh {

void saveWarningMc::frameAction(int) {
  stop();
  addTick(&saveWarningMc::onTick);
}

// Showing the frame it already shows changes nothing, so a still screen stays still.
void saveWarningMc::onTick() {
  gotoAndStop(store().writesRefused() ? 2 : 1);
}

}  // namespace wh
