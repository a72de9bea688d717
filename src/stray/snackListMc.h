// The snack list window in the garden: one entry per kind in stock, with its count, from
// which a snack is put out at the place the board chose (`iflag`).
#pragma once

#include <vector>

#include "house/randGetInt.h"
#include "runtime/stage.h"

namespace wh {

struct SnackKind;

class snackListMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"snackListMc", "open", "closeBtn"},
  };
  static constexpr rt::LabelNeed kLabelNeeds[] = {
      {"snackListMc", "open"},
  };

  // Where entry j of the grid goes: four columns, rows from y 180 down; entries 21 and 22
  // take a sixth row, so every kind in stock can be read and reached.
  static void gridPosition(int j, double& x, double& y);

  int iflag = 0;  // the place 1..4 being filled
  void reSet();   // close
  const std::vector<rt::Clip*>& entries() const { return entries_; }
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  friend class snackEntryMc;
  void open();
  void closeTap() { reSet(); }
  void forget(rt::Clip* entry);
  std::vector<rt::Clip*> entries_;
};

}  // namespace wh
