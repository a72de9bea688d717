// The music controller `bgmc`: the background music in endless runs, the master volume from
// the sound setting, silence behind and music in front, and the touch-point effect.
// Frame 1 is armed, frame 2 stopped; other clips switch the music by sending it there.
#pragma once

#include "runtime/stage.h"

namespace wh {

class musicControllerMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"musicControllerMc", "1", "pointMc"},
  };

  static constexpr double kVolume = 0.4;
  static constexpr int kRepeats = 10;

  // Reads `soundd` and sets the master volume: 0 when sound is off, 0.4 otherwise.
  void SoundSwich();
  // The clock update.
  void SetUp();
  void Pause();
  void unPause();

  bool sound = false;
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void rePlayBGM();
  void startRun();
  void stopRun();
  void MouseDown(rt::Event& e);

  std::string bgm_;            // the track, made on frame 1, dropped on frame 2
  rt::ChannelId channel_ = 0;  // the run now playing; 0 = none
};

}  // namespace wh
