// The snack board's question before a snack out in the garden is replaced: yes opens the
// snack list, no keeps it.
#pragma once

#include "runtime/stage.h"

namespace wh {

class snackBoardMc;

class snackReplaceMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"snackReplaceMc", "2", "yesBtn"},
      {"snackReplaceMc", "2", "noBtn"},
  };

 protected:
  void frameAction(int frame) override;

 private:
  void close();
  void yesTap();
  void noTap();
  snackBoardMc& board();
};

}  // namespace wh
