#include "album/storyViewerMc.h"

#include <algorithm>
#include <charconv>

namespace wh {

void storyViewerMc::frameAction(int frame) {
  stop();
  rt::Clip* pages = findChild("pages");
  if (!pages) return;
  pages->gotoAndStop(frame - 1);
  // A story's text is its title, a blank line, then its body.
  rt::Clip* title = findChild("title");
  rt::Clip* body = pages->findChild("story");
  if (!title || !title->isTextField() || !body || !body->isTextField()) return;
  auto& bodyField = static_cast<rt::TextField&>(*body);
  std::string text = bodyField.text();
  size_t gap = text.find("\n\n");
  if (gap == std::string::npos) {
    static_cast<rt::TextField*>(title)->setText("");
    return;
  }
  static_cast<rt::TextField*>(title)->setText(text.substr(0, gap));
  // Padded to the page's lines, so a short story starts right under its title too.
  std::string rest = text.substr(gap + 2);
  std::string_view lines = classData().prop("bodyLines");
  int want = 0;
  std::from_chars(lines.data(), lines.data() + lines.size(), want);
  for (int n = static_cast<int>(std::count(rest.begin(), rest.end(), '\n')) + 1; n < want; ++n)
    rest += '\n';
  bodyField.setText(std::move(rest));
}

}  // namespace wh
