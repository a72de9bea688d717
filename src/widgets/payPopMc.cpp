#include "widgets/payPopMc.h"

#include <string>

namespace wh {
namespace {

// payGlyphMc's frames: 1..10 the digits 0..9, then "+" and the coin.
constexpr int kPlus = 11, kCoin = 12;
// Glyph boxes are 44 wide with the glyph in the middle; these are the steps between them.
constexpr double kBox = 44, kPlusStep = 40, kDigitStep = 34, kCoinGap = 2, kCoinStep = 40;
// The row keeps this far inside the stage's sides, whatever the place that paid.
constexpr double kMargin = 8;

// Where the clip's origin is across the stage: the house's places are moved, never scaled.
double stageX(const rt::Clip& c) {
  double x = 0;
  for (const rt::Clip* at = &c; at; at = at->parent()) x += at->x();
  return x;
}

}  // namespace

void payPopMc::show(int amount) {
  if (amount < 1 || amount > kMaxAmount) return;
  amount_ = amount;
  gotoAndPlay(2);
}

void payPopMc::frameAction(int frame) {
  if (frame == 2) layOut();
  effectMc::frameAction(frame);
}

void payPopMc::layOut() {
  rt::Clip* num = findChild("numMc");
  if (!num || amount_ < 1) return;
  std::string digits = std::to_string(amount_);
  double width = kPlusStep + kDigitStep * static_cast<double>(digits.size()) + kCoinGap + kCoinStep;
  double left = -width / 2;  // the row is centred on the pop's place, inside the stage
  double origin = stageX(*this);
  if (origin + left < kMargin) left = kMargin - origin;
  if (origin + left + width > rt::Stage::kWidth - kMargin)
    left = rt::Stage::kWidth - kMargin - width - origin;
  // Each glyph at the middle of its step.
  auto place = [&](int slot, int frame, double middle) {
    rt::Clip& g = num->child("g" + std::to_string(slot));
    g.gotoAndStop(frame);
    g.setX(middle - kBox / 2);
    g.setVisible(true);
  };
  int slot = 1;
  place(slot++, kPlus, left + kPlusStep / 2);
  double at = left + kPlusStep;
  for (char d : digits) {
    place(slot++, d - '0' + 1, at + kDigitStep / 2);
    at += kDigitStep;
  }
  place(slot++, kCoin, at + kCoinGap + kCoinStep / 2);
  for (; slot <= 6; ++slot) num->child("g" + std::to_string(slot)).setVisible(false);
}

std::optional<rt::Value> payPopMc::property(std::string_view name) const {
  if (name == "amount") return rt::Value(amount_);
  return std::nullopt;
}

}  // namespace wh
