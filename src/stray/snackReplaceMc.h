// X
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
