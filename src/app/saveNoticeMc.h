// A message about the save itself (that it was restored from a backup, say), shown once for a
// few seconds near the top as soon as a screen is up. It takes no taps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/stage.h"

namespace wh {

class saveNoticeMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"saveNoticeMc", "4", "line3"},
  };

  static constexpr double kShowMs = 5 * 1000;
  static constexpr int kMaxLines = 3;
  // About as many characters as the card's lines hold at their size.
  static constexpr size_t kLineChars = 34;

  // `text` broken at spaces into lines of at most `width` characters where it can be (a
  // longer word gets a line of its own); existing line breaks are kept.
  static std::vector<std::string> wrap(std::string_view text, size_t width);

 protected:
  void frameAction(int frame) override;

 private:
  void onTick();
  void show(const std::string& text);

  double shownAt_ = 0;
  rt::ChildLink warning_{"saveWarningMc"};  // the root's, looked at on every tick
};

}  // namespace wh
