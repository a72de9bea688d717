// The snack board's question before a snack out in the garden is replaced: yes opens the
// snack list, no keeps it.
#pragma once

#include "runtime/stage.h"

namespace wh {

class snackBoardMc;

class snackReplaceMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void close();
  void yesTap();
  void noTap();
  snackBoardMc& board();
};

}  // namespace wh
