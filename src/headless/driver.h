// The headless game and the script driver. A Driver runs the game without a window on a
// clock that moves only when told and a generator that can be fed exact values; each script
// line is one command (see the README for the table). The GoogleTest harness uses the same
// class, so a test reads like a script.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "headless/headless_platform.h"
#include "runtime/save_store.h"
#include "runtime/stage.h"

namespace headless {

// A bad command, a malformed value or a path that does not exist.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DriverOptions {
  std::optional<std::string> dataDir;  // none: the store lives in memory
  uint64_t seed = 1;
  double startMs = 1767225600000.0;
  std::string assetDir;  // empty: the build's assets
};

// `s` with every control character (C0, DEL, C1, and any byte that is not UTF-8) written as
// \xNN: a value from the save cannot start a line of its own or drive a terminal.
std::string printable(std::string_view s);

class Driver {
 public:
  explicit Driver(DriverOptions options = {});
  ~Driver();

  // Runs one script line and returns what it prints, one string per line, each passed
  // through printable(). Throws ScriptError.
  std::vector<std::string> run(std::string_view line);
  // Runs several lines (separated by newlines); returns all output.
  std::vector<std::string> script(std::string_view lines);

  // --- direct access for tests
  bool started() const { return stage_ != nullptr; }
  rt::Stage& stage();
  rt::SaveStore& store() { return *store_; }
  rt::ManualClock& clock() { return clock_; }
  rt::SeededRandom& random() { return random_; }
  RecordingAudio& audio() { return audio_; }
  RecordingExtensions& extensions() { return extensions_; }
  RecordingLog& log() { return log_; }
  RecordingWeb& web() { return web_; }
  RecordingProbe& probe() { return probe_; }
  HeadlessApp& app() { return app_; }
  // The memory backend, when there is no data dir (to make writes fail in tests).
  rt::MemoryBackend* memory();
  rt::Clip& clip(std::string_view path);  // ScriptError when absent
  // The music run now playing ends by itself (its completion event is delivered).
  void completeMusic();

 private:
  using Words = std::vector<std::string_view>;
  std::vector<std::string> command(std::string_view line);
  // One handler per command (the table in driver.cpp gives each its name and arity).
  std::vector<std::string> cmdStart(const Words& w, std::string_view line);
  std::vector<std::string> cmdSet(const Words& w, std::string_view line);
  std::vector<std::string> cmdDisk(const Words& w, std::string_view line);
  std::vector<std::string> cmdNotice(const Words& w, std::string_view line);
  std::vector<std::string> cmdGet(const Words& w, std::string_view line);
  std::vector<std::string> cmdRandom(const Words& w, std::string_view line);
  std::vector<std::string> cmdAdvance(const Words& w, std::string_view line);
  std::vector<std::string> cmdListing(const Words& w, std::string_view line);
  std::vector<std::string> cmdVolume(const Words& w, std::string_view line);
  std::vector<std::string> cmdTick(const Words& w, std::string_view line);
  std::vector<std::string> cmdRestart(const Words& w, std::string_view line);
  std::vector<std::string> cmdQuit(const Words& w, std::string_view line);
  std::vector<std::string> cmdLifecycle(const Words& w, std::string_view line);
  std::vector<std::string> cmdReport(const Words& w, std::string_view line);
  std::vector<std::string> cmdSwipe(const Words& w, std::string_view line);
  std::vector<std::string> cmdTapXY(const Words& w, std::string_view line);
  std::vector<std::string> cmdFinger(const Words& w, std::string_view line);
  std::vector<std::string> cmdRollOut(const Words& w, std::string_view line);
  std::vector<std::string> cmdClipFinger(const Words& w, std::string_view line);
  std::vector<std::string> cmdClip(const Words& w, std::string_view line);
  std::vector<std::string> cmdExists(const Words& w, std::string_view line);
  std::vector<std::string> cmdProp(const Words& w, std::string_view line);
  std::vector<std::string> cmdTree(const Words& w, std::string_view line);
  std::vector<std::string> cmdShot(const Words& w, std::string_view line);
  rt::MemoryBackend& memoryFor(std::string_view command);
  void deliver(rt::Event e);
  void finger(rt::EventType type, double x, double y);
  void fingerOn(std::string_view command, std::string_view path, const rt::Clip& c, double& x,
                double& y) const;
  void openStore();
  void startGame();
  void killGame();
  void requireGame(std::string_view command) const;

  DriverOptions options_;
  rt::ManualClock clock_;
  rt::SeededRandom random_;
  RecordingAudio audio_;
  RecordingProbe probe_;
  RecordingWeb web_;
  RecordingExtensions extensions_;
  RecordingLog log_;
  HeadlessApp app_;
  std::unique_ptr<rt::StoreBackend> backend_;
  std::unique_ptr<rt::SaveStore> store_;
  std::unique_ptr<rt::Stage> stage_;
};

}  // namespace headless
