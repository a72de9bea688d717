// After ten minutes or more away (since the last time the save saw the player, at the start;
// since the app went to the background, on its return), a card says for a few seconds what
// happened in the house meanwhile: cats waiting, toys ready, a bird, who is home. It reads the
// save and nothing else, writes nothing and takes no taps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/stage.h"

namespace wh {

class welcomeBackMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"welcomeBackMc", "5", "line4"},
  };

  static constexpr int64_t kAwaySeconds = 10 * 60;
  static constexpr double kShowMs = 6 * 1000;
  static constexpr int kMaxLines = 4;

  // The card's lines below its title, from the save at `nowS`; empty: nothing to say.
  static std::vector<std::string> newsOf(const rt::SaveStore& s, const rt::SceneData& texts,
                                         int64_t nowS);
  // The latest moment (s) up to `nowS` at which the save knows the player was here, 0 when
  // it knows none: its clock update, a timer started or a tap, a start of the game. A time
  // ahead of now (the device clock was set back) tells nothing of when the player left.
  static int64_t lastSeen(const rt::SaveStore& s, int64_t nowS);

 protected:
  void created() override;
  void frameAction(int frame) override;

 private:
  void onTick();
  void onDeactivate();
  void onActivate();
  void show(const std::vector<std::string>& lines);

  bool pending_ = false;           // back after long enough: the card is due in the house
  std::optional<int64_t> leftAt_;  // when the app went to the background
  double shownAt_ = 0;
};

}  // namespace wh
