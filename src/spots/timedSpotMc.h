// A coin spot of a family room: ready, it pays 2 to 4 coins when tapped and the cat plays
// there; then it rests for 300 s on the wall clock, counted from the tap. Twelve instances,
// one table; an instance `spotNMc` keeps its time in `itemNtime`.
#pragma once

#include "runtime/stage.h"

namespace wh {

class roomMc;

class timedSpotMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"timedSpotMc", "1", "catMc"},
      {"timedSpotMc", "1", "itemMc"},
      {"timedSpotMc", "1", "pointMc"},
      {"timedSpotMc", "1", "payMc"},
  };

  static constexpr int kRestSeconds = 300;
  struct Row {
    int key;      // N of itemNtime
    int room;     // main scene `p`
    int ownFlag;  // itmeN
    int coins;
    const char* sound;  // nullptr: silent
  };
  static const Row* rowFor(int key);
  // The room's timer keys, for the video reward.
  static std::vector<std::string> timerKeysOf(int room);

  bool flag = false;   // ready and tappable
  bool mflag = false;  // resting: the watch runs
  int maxCount = kRestSeconds;

  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void AddSet();  // the ready check
  void MyuSet();  // hide the overlay
  void onTick();
  void onTap();
  roomMc& room();

  const Row* row_ = nullptr;
  rt::SaveStore::Key timeKey_;  // itemNtime
  rt::ParentLink<roomMc> room_;
  rt::Label off_{"off"};
  rt::ChildLink catMc_{"catMc"}, itemMc_{"itemMc"}, restMc_{"restMc"};
};

}  // namespace wh
