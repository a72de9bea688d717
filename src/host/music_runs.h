// Which music run the game still counts as playing. A mixer may report one "finished" both
// when music ends by itself and when it is halted, so a report counts as a completion only
// for the run the game has neither stopped nor replaced. Game thread only.
#pragma once

#include "runtime/platform.h"

namespace host {

class MusicRuns {
 public:
  // A new run starts; it replaces any run before it.
  rt::ChannelId begin() { return current_ = ++last_; }
  // The game stopped `run`: its end is not a completion.
  void stop(rt::ChannelId run) {
    if (run == current_) current_ = 0;
  }
  // The mixer reported `run` over: true when that completes the game's current run.
  bool ended(rt::ChannelId run) {
    if (run == 0 || run != current_) return false;
    current_ = 0;
    return true;
  }
  rt::ChannelId current() const { return current_; }

 private:
  rt::ChannelId last_ = 0, current_ = 0;
};

}  // namespace host
