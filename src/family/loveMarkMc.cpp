/*
 * Rests on frame 1, and plays on to the last frame only when the parent is a known member whose
 * stored level is 10 or less.
 */
#include "family/loveMarkMc.h"

#include "family/familyMemberMc.h"
#include "family/fondness.h"

namespace wh {

void loveMarkMc::frameAction(int frame) {
  if (frame == 1) {
    stop();
    auto* member = dynamic_cast<familyMemberMc*>(parent());
    const familyMemberMc::Row* row = member ? familyMemberMc::rowFor(member->name()) : nullptr;
    if (row && store().getInt32(loveKey(row->room, "love")) <= 10) gotoAndPlay(2);
  } else if (frame == kLastFrame) {
    stop();
  }
}

}  // namespace wh
