// The store link: opens the companion app's store page, the iOS one on iOS.
#pragma once

#include "runtime/stage.h"

namespace wh {

class storeLinkMc : public rt::Clip {
 public:
  // The address for a runtime whose manufacturer text is `manufacturer`.
  static std::string addressFor(std::string_view manufacturer);

 protected:
  void frameAction(int frame) override;

 private:
  void onTap();
};

}  // namespace wh
