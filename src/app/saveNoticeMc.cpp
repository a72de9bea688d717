/*
 * Each tick places the card and then either times out the message on show or asks the store for a
 * new one. The frame is the state: frame 1 is idle, and frame n + 1 shows n lines. A notice is
 * taken only when the card is idle and a screen is up, so it is not fetched before it can be
 * shown.
 */
#include "app/saveNoticeMc.h"

#include <algorithm>

#include "app/saveWarningMc.h"

namespace wh {
namespace {

constexpr double kGap = 12;

// The splashes and the title pass by on their own: a message there would go unread.
bool onScreen(const rt::Clip& root) {
  std::string_view label = root.currentLabel();
  return !label.empty() && label != "init";
}

}  // namespace

std::vector<std::string> saveNoticeMc::wrap(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The `<=` lets a text that ends in a line break yield a last empty line, and an empty text
  // yield one empty line.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == text.npos ? text.npos : nl - start);
    std::string line;
    for (size_t i = 0; i < para.size();) {
      size_t j = para.find(' ', i);
      std::string_view word = para.substr(i, j == para.npos ? para.npos : j - i);
      i = j == para.npos ? para.size() : j + 1;
      if (word.empty()) continue;
      // The 1 is the joining space: with width 34, a line of 30 takes a word of 3 (34) but not one
      // of 4 (35).
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(std::move(line));
        // A moved-from string has unspecified content, so it is emptied before reuse.
        line.clear();
      }
      if (!line.empty()) line += ' ';
      line += word;
    }
    lines.push_back(std::move(line));
    if (nl == text.npos) break;
    start = nl + 1;
  }
  return lines;
}

void saveNoticeMc::frameAction(int) {
  stop();
  addTick(&saveNoticeMc::onTick);
}

void saveNoticeMc::onTick() {
  rt::Clip& root = *stage().root();
  // Below the warning while it shows, so the two never cover each other.
  const rt::Clip* warning = root.findChild(warning_);
  // Starting from the warning's own y each tick keeps the 84 units (72 + 12) from adding up.
  double top = warning ? warning->y() : y();
  if (warning && warning->currentFrame() > 1) top += saveWarningMc::kHeight + kGap;
  setY(top);

  if (currentFrame() > 1) {
    if (services().clock.nowMs() - shownAt_ >= kShowMs) gotoAndStop(1);
    return;
  }
  if (!onScreen(root)) return;
  std::string text = store().takeNotice();
  if (!text.empty()) show(text);
}

void saveNoticeMc::show(const std::string& text) {
  std::vector<std::string> lines = wrap(text, kLineChars);
  std::erase_if(lines, [](const std::string& l) { return l.empty(); });
  if (lines.empty()) return;
  if (lines.size() > kMaxLines) {  // the rest joins the last line rather than being lost
    // With five lines, the fourth and fifth are appended to the third, which may then be longer
    // than `kLineChars`.
    for (size_t i = kMaxLines; i < lines.size(); ++i) lines[kMaxLines - 1] += " " + lines[i];
    lines.resize(kMaxLines);
  }
  // The frame changes first because the line fields are looked up on the frame now showing.
  gotoAndStop(static_cast<int>(lines.size()) + 1);
  for (size_t i = 0; i < lines.size(); ++i)
    static_cast<rt::TextField&>(child("line" + std::to_string(i + 1))).setText(lines[i]);
  shownAt_ = services().clock.nowMs();
}

}  // namespace wh
