// An entry of the list (`n1Mc` … `n12Mc`, `r1Mc` … `r10Mc`): its count, and the tap that
// puts one snack of its kind out.
#pragma once

#include "house/randGetInt.h"
#include "runtime/stage.h"

namespace wh {

struct SnackKind;

class snackEntryMc : public rt::Clip {
 public:
  void Endm();

 protected:
  void frameAction(int frame) override;

 private:
  void putOut();
  const SnackKind* kind_ = nullptr;
  RandGetInt draw_;
};

}  // namespace wh
