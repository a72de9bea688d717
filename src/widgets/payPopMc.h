// A pay shown where it was earned: "+N" in coin colour beside a small coin rises from its
// place and fades in about half a second, then rests on frame 1, empty. Takes no finger.
// Place one as a child of what pays and call show() with what it really paid.
#pragma once

#include "widgets/effectMc.h"

namespace wh {

class payPopMc : public effectMc {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"payPopMc", "2", "numMc"}, {"payNumMc", "1", "g1"}, {"payNumMc", "1", "g2"},
      {"payNumMc", "1", "g3"},    {"payNumMc", "1", "g4"}, {"payNumMc", "1", "g5"},
      {"payNumMc", "1", "g6"},
  };
  // Up to four digits: "+", the digits and the coin fill the six glyphs.
  static constexpr int kMaxAmount = 9999;

  // Plays the rise for `amount` from its start; nothing outside 1..kMaxAmount.
  void show(int amount);
  int amount() const { return amount_; }
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void layOut();
  int amount_ = 0;
};

}  // namespace wh
