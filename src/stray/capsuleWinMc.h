// The capsule machine in the mother's room: 20 coins a turn, a capsule drops, and the snack
// it held joins the stock.
#pragma once

#include "house/randGetInt.h"
#include "runtime/stage.h"

namespace wh {

class mainScene;

class capsuleWinMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"capsuleWinMc", "open", "g1btn"},
      {"capsuleWinMc", "open", "closeBtn"},
      {"capsuleWinMc", "open", "gatya"},
      {"capsuleWinMc", "h1", "close2Btn"},
  };
  static constexpr rt::LabelNeed kLabelNeeds[] = {
      {"capsuleWinMc", "open"},
      {"capsuleWinMc", "h1"},
  };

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

  mainScene* main_ = nullptr;  // found once: the window stays where it was placed
};

}  // namespace wh
