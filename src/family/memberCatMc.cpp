#include "family/memberCatMc.h"

#include "house/gameClock.h"
#include "house/mainScene.h"
#include "house/roomMc.h"

namespace wh {

void memberCatMc::frameAction(int frame) {
  stop();
  if (frame != 2) return;
  child("expMc").gotoAndPlay(2);
  std::string_view voice = classData().prop("voice");
  if (!voice.empty()) services().audio.playEffect(std::string(voice));
}

}  // namespace wh
