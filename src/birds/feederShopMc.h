// The feeder shop (`ewinMc`): feeder stands bought once and then chosen, and seed bought a
// filling at a time. Every close sets the garden's feeder up again.
#pragma once

#include "runtime/stage.h"

namespace wh {

class mainScene;

class feederShopMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"feederShopMc", "main", "daiBtn"},   {"feederShopMc", "main", "esaBtn"},
      {"feederShopMc", "main", "closeBtn"}, {"feederShopMc", "esak", "yesBtn"},
      {"feederShopMc", "esak", "noBtn"},    {"feederShopMc", "dai", "buyWin"},
      {"feederShopMc", "dai", "close2Btn"}, {"feederShopMc", "dai", "stand1Mc"},
      {"feederShopMc", "dai", "stand6Mc"},  {"feederShopMc", "esa", "seed2Mc"},
      {"feederShopMc", "esa", "seed4Mc"},   {"feederShopMc", "esa", "close3Btn"},
  };
  static constexpr rt::LabelNeed kLabelNeeds[] = {
      {"feederShopMc", "main"},
      {"feederShopMc", "esak"},
      {"feederShopMc", "dai"},
      {"feederShopMc", "esa"},
  };

  static constexpr int kStandPriceStep = 100;  // stand N costs 100 × N
  static int seedPrice(int kind);              // 30, 60, 120 for kinds 2..4; 0 otherwise
  // "stand4Mc" and "seed3Mc" carry their level or kind in the name.
  static int digitOf(const std::string& name, size_t at);

  int i = 0;  // `esa` as read on entering "main"
  void mainReSet();
  void esakReSet();
  void esaReSet();
  void close() { gotoAndStop(1); }
  mainScene& main();
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void daiTap();
  void esaTap();
  void closeTap();
  void yesTap();
  void noTap();
  void close2Tap();
  void close3Tap();
  void arm(const char* button, void (feederShopMc::*fn)(), bool on);
};

}  // namespace wh
