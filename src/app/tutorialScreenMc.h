// The tutorial screen: fifteen pages, forward only on the first run, a ring of pages when
// replayed from the settings.
#pragma once

#include "runtime/stage.h"

namespace wh {

class tutorialScreenMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"tutorialScreenMc", "1", "tsMC"},     {"tutorialScreenMc", "1", "ss"},
      {"tutorialScreenMc", "1", "rightBtn"}, {"tutorialScreenMc", "1", "leftBtn"},
      {"tutorialScreenMc", "1", "backBtn"},
  };

  static constexpr int kPages = 15;
  bool ft = false;
  int flag = 1;  // the page shown
  void Reset();
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void showPage(int k);
  void rightTap();
  void leftTap();
  void backTap();
};

}  // namespace wh
