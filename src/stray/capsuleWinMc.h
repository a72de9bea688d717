// The capsule machine in the mother's room: 20 coins a turn, a capsule drops, and the snack
// it held joins the stock.
#pragma once

#include "house/randGetInt.h"
#include "runtime/stage.h"

namespace wh {

class mainScene;

class capsuleWinMc : public rt::Clip {
 public:
  static constexpr int kPrice = 20;
  static constexpr int kNormalPercent = 95;

  int coin = 0;  // the balance read on reaching "open"
  int scoin = kPrice;
  void close();
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;
  void leaving() override;

 private:
  void onTick();
  void crankRelease();
  void closeTap() { close(); }
  void dismissTap();
  mainScene& main();
};

}  // namespace wh
