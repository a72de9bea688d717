// Which music run the game still counts as playing. A mixer may report one "finished" both
// when music ends by itself and when it is halted, so a report counts as a completion only
// for the run the game has neither stopped nor replaced. Game thread only.
//
// Going behind, the game stops its music and starts it again when it comes back. A host that
// can hold a run where it was (the page) says so before the game hears it goes behind: a run
// stopped then is held, and the same music asked for next, as the game comes back, goes on
// from where it was rather than from the top.
#pragma once

#include <string>

#include "runtime/platform.h"

namespace host {

class MusicRuns {
 public:
  // A new run starts; it replaces any run before it.
  rt::ChannelId begin() {
    file_.clear();
    held_ = behind_ = false;
    return current_ = ++last_;
  }
  struct Begun {
    rt::ChannelId run = 0;
    bool resumes = false;  // the held run goes on where it was, as this run
  };
  // A new run of `file`, `repeats` times; it goes on from the held run when that was the same.
  Begun begin(const std::string& file, int repeats) {
    bool resumes = held_ && file == file_ && repeats == repeats_;
    Begun b{begin(), resumes};
    file_ = file;
    repeats_ = repeats;
    return b;
  }
  // The game is about to hear it goes behind.
  void goingBehind() { behind_ = true; }
  // The game stopped `run`: its end is not a completion.
  void stop(rt::ChannelId run) {
    if (run != current_ || run == 0) return;
    held_ = behind_ && !file_.empty();
    current_ = 0;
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
  std::string file_;  // what the current (or held) run plays
  int repeats_ = 0;
  bool behind_ = false, held_ = false;
};

}  // namespace host
