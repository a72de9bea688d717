// The feeder shop (`ewinMc`): feeder stands bought once and then chosen, and seed bought a
// filling at a time. Every close sets the garden's feeder up again.
#pragma once

#include "runtime/stage.h"

namespace wh {

class mainScene;

class feederShopMc : public rt::Clip {
 public:
  static constexpr int kStandPriceStep = 100;  // stand N costs 100 × N
  static int seedPrice(int kind);              // 30, 60, 120 for kinds 2..4; 0 otherwise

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

// A stand of level 2..6 (`stand2Mc` … `stand6Mc`): for sale, asking, owned.
class standEntryMc : public rt::Clip {
 public:
  int level() const;
  int scoin = 0;

 protected:
  void frameAction(int frame) override;

 private:
  void buyTap();
  void yesTap();
  void noTap();
  void useTap();
  void disarmConfirm();
  feederShopMc& shop();
  rt::Clip& confirm();
};

// The basic stand (`stand1Mc`), owned from the start.
class basicStandEntryMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void useTap();
};

// A seed of kind 2..4 (`seed2Mc` … `seed4Mc`); bought on release over its button.
class seedEntryMc : public rt::Clip {
 public:
  int kind() const;
  int scoin = 0;

 protected:
  void frameAction(int frame) override;

 private:
  void buyRelease();
};

// Pictures that show the stand in use and the seed in the feeder when they appear.
class standViewMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};
class seedViewMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
