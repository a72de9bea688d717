// Random play of the headless game: a session that survives restarts and a player that feeds
// it random inputs — taps on what is tappable, swipes, trips to the background, clock jumps,
// the back key, restarts — and, if asked, errands that make the game's multi-key flushes
// (a new game, a stand or seed bought, a snack put out) happen often.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "headless/driver.h"

namespace reliability {

// One player's game on one save across restarts. A restart is a new process, so it is a new
// Driver on the same folder, with the clock where it was; `onOpen` sees each Driver before its
// game starts (to watch its store from the first flush on).
class Session {
 public:
  using OnOpen = std::function<void(headless::Driver&)>;
  explicit Session(headless::DriverOptions options, OnOpen onOpen = {});

  headless::Driver& driver() { return *driver_; }
  void start();    // starts the game when it is not running (after the back key left it too)
  void restart();  // the process dies without warning and starts again on the same save
  int restarts() const { return restarts_; }

 private:
  void open();

  headless::DriverOptions options_;
  OnOpen onOpen_;
  std::unique_ptr<headless::Driver> driver_;
  uint64_t seed_;
  int restarts_ = 0;
};

struct PlayStats {
  long inputs = 0, taps = 0, swipes = 0, lifecycle = 0, jumps = 0, backs = 0, restarts = 0,
       ticks = 0, errands = 0;
  double simulatedSeconds = 0;    // how far the clock moved forward, jumps back not counted
  std::set<std::string> screens;  // root labels seen
  std::set<std::string> tapped;   // classes of the clips tapped

  void add(const PlayStats& o);
  std::string summary() const;
};

struct PlayerOptions {
  bool errands = false;  // mix in the errands below
  bool restarts = true;  // restarts and the back key (which leaves the game) among the inputs
};

class RandomPlayer {
 public:
  explicit RandomPlayer(uint64_t seed, PlayerOptions options = {});

  // One random input and a few frames after it. Faults of the game (a strict-mode failure, a
  // script error) propagate to the caller.
  void step(Session& s);
  void play(Session& s, long inputs) {
    for (long i = 0; i < inputs; ++i) step(s);
  }

  const PlayStats& stats() const { return stats_; }
  // The last inputs, as script lines, for a fault report.
  std::string recent() const;

 private:
  double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  void run(Session& s, const std::string& line);
  void note(const std::string& line);
  void ticks(Session& s, int n, double secondsEach);
  void tapSomething(Session& s);
  void errand(Session& s);
  // Runs finger lines while their clips are there and shown; false when one is not.
  bool tapAll(Session& s, const std::vector<std::string>& lines);

  std::mt19937_64 rng_;
  PlayerOptions options_;
  PlayStats stats_;
  std::deque<std::string> recent_;
  bool behind_ = false;  // the app is in the background
};

}  // namespace reliability
