#include "family/memberCatMc.h"

#include "family/loveMeterMc.h"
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
  // The visit is stored by now: the gauge beside the member shows it.
  if (auto* meter = dynamic_cast<loveMeterMc*>(parent() ? parent()->findChild("meterMc") : nullptr))
    meter->refresh();
}

}  // namespace wh
