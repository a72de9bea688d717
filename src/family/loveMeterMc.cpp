#include "family/loveMeterMc.h"

#include "family/familyMemberMc.h"
#include "family/fondness.h"

namespace wh {

void loveMeterMc::frameAction(int frame) {
  stop();
  if (frame != 1 || started_) return;
  started_ = true;
  int tenths = 0;
  read(level_, tenths);
  target_ = tenths + 1;
  gotoAndStop(target_);
}

// The gauge sits in the member's figure, which sits in the member.
void loveMeterMc::read(int& level, int& tenths) {
  const rt::Clip* member = parent() ? parent()->parent() : nullptr;
  const familyMemberMc::Row* row = member ? familyMemberMc::rowFor(member->name()) : nullptr;
  int points = 0;
  level = 0;
  if (row) {
    level = store().getInt32(loveKey(row->room, "love"));
    points = store().getInt32(loveKey(row->room, "exp"));
  }
  std::string hp, shin;
  gaugeTexts(level, points, hp, shin);
  static_cast<rt::TextField&>(child("lvText")).setText(shin);
  tenths = gaugeTenths(level, points);
}

void loveMeterMc::refresh() {
  int level = 0, tenths = 0;
  read(level, tenths);
  target_ = tenths + 1;
  // A new level starts its bar afresh; within a level the bar grows a tenth a frame.
  if (level != level_ || target_ < currentFrame()) {
    level_ = level;
    removeTick(&loveMeterMc::onTick);
    gotoAndStop(target_);
  } else if (target_ > currentFrame()) {
    addTick(&loveMeterMc::onTick);
  }
}

void loveMeterMc::onTick() {
  if (currentFrame() < target_) gotoAndStop(currentFrame() + 1);
  if (currentFrame() >= target_) removeTick(&loveMeterMc::onTick);
}

std::optional<rt::Value> loveMeterMc::property(std::string_view name) const {
  if (name == "level") return rt::Value(level_);
  if (name == "tenths") return rt::Value(target_ - 1);
  return std::nullopt;
}

}  // namespace wh
