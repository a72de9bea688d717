// The capsule in the machine's window: drawn normal or rare, it drops and its snack joins the
// stock.
#pragma once

#include "house/randGetInt.h"
#include "runtime/stage.h"

namespace wh {

class capsuleMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"capsuleMc", "25", "tamaMc"},  {"capsuleMc", "25", "fuda"},
      {"capsuleMc", "52", "oyatuMc"}, {"capsuleMc", "52", "oyatuRmc"},
      {"capsuleMc", "52", "nameTxt"},
  };

  static constexpr int kShotFrame = 25;
  static constexpr int kLastFrame = 52;

  int flag = 1;  // 1 normal capsule, 2 rare
  // Decides the capsule (normal below `percent` %) and starts the turn.
  void answer(int percent);
  // A paid turn whose snack is not in the stock yet.
  bool pending() const { return pending_; }
  // Draws the snack and adds it to the stock, without showing it (the window is closing).
  void settle();
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  // Draws a position, raises its count and writes the store; returns the position.
  int drawAndCount();
  // The won snack's name under its picture, as the texts give it.
  void showName(bool rare, int position);
  RandGetInt draw_;  // one previous draw for both lists
  bool pending_ = false;
};

}  // namespace wh
