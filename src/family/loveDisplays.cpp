/*
 * Shows the saved level and points on the album's gauge, in the mark inside a member's clip and in
 * the level-up notice. The clips only read the save. The notice works as a pair of frames:
 * familyMemberMc sends it to frame 2 when a level is gained, and closing the window sends it back
 * to frame 1, which undoes what frame 2 did to the music and the buttons.
 */
#include "family/loveDisplays.h"

#include "family/familyMemberMc.h"
#include "house/mainScene.h"

namespace wh {
namespace {

std::string key(int member, const char* suffix) { return "c" + std::to_string(member) + suffix; }

}  // namespace

int memberOfGauge(std::string_view instance) {
  if (instance == "em3") return 2;
  if (instance == "em2") return 3;
  if (instance == "em1") return 4;
  return 0;
}

int memberOfNotice(std::string_view instance) {
  if (instance == "story2Mc") return 2;
  if (instance == "story3Mc") return 3;
  if (instance == "story4Mc") return 4;
  return 0;
}

void gaugeTexts(int level, int points, std::string& hp, std::string& shin) {
  if (level <= 10) {
    hp = std::to_string(points) + "/" + std::to_string(familyMemberMc::pointsNeeded(level));
    shin = std::to_string(level);
  } else {
    hp = "---/---";
    shin = "MAX";
  }
}

void loveGaugeMc::frameAction(int frame) {
  // The mother's gauge plays on to its second frame and shows there, one frame later.
  if (name() == "em1") {
    if (frame == 2) {
      stop();
      show();
    }
    // Returning without stop() on frame 1 is what lets this gauge play on.
    return;
  }
  stop();
  if (frame == 1) show();
}

void loveGaugeMc::show() {
  int m = memberOfGauge(name());
  std::string hp, shin;
  gaugeTexts(store().getInt32(key(m, "love")), store().getInt32(key(m, "exp")), hp, shin);
  static_cast<rt::TextField&>(child("hpText")).setText(hp);
  static_cast<rt::TextField&>(child("shinText")).setText(shin);
}

void loveMarkMc::frameAction(int frame) {
  if (frame == 1) {
    stop();
    auto* member = dynamic_cast<familyMemberMc*>(parent());
    const familyMemberMc::Row* row = member ? familyMemberMc::rowFor(member->name()) : nullptr;
    // Below the top level the mark plays once, from frame 2 to kLastFrame; at the top level, or
    // without a member as parent, it rests on frame 1.
    if (row && store().getInt32(key(row->room, "love")) <= 10) gotoAndPlay(2);
  } else if (frame == kLastFrame) {
    stop();
  }
}

void loveNoticeMc::frameAction(int frame) {
  stop();
  rt::Clip& music = stage().root()->child("bgmc");
  auto& main = parentScene(*this);
  // Frame 1 is both the resting state and the way back, so it has to restore everything frame 2
  // changes.
  if (frame == 1) {
    music.gotoAndStop(1);
    main.onBtn();
  } else if (frame == 2) {
    music.gotoAndStop(2);
    main.offBtn();
    services().audio.playEffect("jinSE");
  }
}

void loveUpWinMc::frameAction(int frame) {
  if (frame != kOpeningEnd) return;  // the opening plays by itself
  stop();
  int m = parent() ? memberOfNotice(parent()->name()) : 0;
  // The level itself is the frame number. familyMemberMc saves the new level before it raises the
  // notice, so this shows the level just reached.
  child("stMc").gotoAndStop(store().getInt32(key(m, "love")));
  addTap(child("closeBtn"), &loveUpWinMc::closeTap);
}

void loveUpWinMc::closeTap() {
  removeTap(child("closeBtn"), &loveUpWinMc::closeTap);
  parent()->gotoAndStop(1);
}

}  // namespace wh
