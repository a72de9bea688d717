#include "house/mainScene.h"

#include "house/roomMc.h"

namespace wh {

namespace {

// Stands in for a missing main scene after the failure is told, so the caller runs on.
class absentScene final : public mainScene {
 public:
  void offBtn() override {}
  void onBtn() override {}
  void off2Btn() override {}
  void on2Btn() override {}
  roomMc& room(int) override {
    static roomMc none;
    return none;
  }
};

}  // namespace

mainScene& parentScene(rt::Clip& child) {
  if (auto* scene = dynamic_cast<mainScene*>(child.parent())) return *scene;
  child.stage().fail(child.path() + ": parent is not of the class the code expects");
  static absentScene absent;
  return absent;
}

}  // namespace wh
