// A family room's rewarded-video offer (`wtMc`): every five minutes the player may watch a
// video, while the network is reachable, to make all the room's timed spots ready at once.
#pragma once

#include "runtime/stage.h"

namespace wh {

class mainScene;
class roomMc;

class videoOfferMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"videoOfferMc", "2", "yesBtn"},
      {"videoOfferMc", "2", "noBtn"},
  };

  static constexpr int kRewardFrame = 60;

  bool jflag = false;  // the probe address was found reachable
  bool flag = false;   // the player accepted
  double openedAt = 0;
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void onReachable();
  void onTick();
  void onDeactivate();
  void onActivate();
  void yesTap();
  void noTap();
  void dropHandlers();
  int roomNumber();
  mainScene& main();

  // What the tick looks at while the offer is open.
  rt::ParentLink<roomMc> room_;
  rt::ChildLink yesBtn_{"yesBtn"}, offlineText_{"offlineTextField"};
};

}  // namespace wh
