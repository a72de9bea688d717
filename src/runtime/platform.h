// What a shell provides to the runtime: time, chance, sound, the network probe, web
// addresses, native extensions and the log. The desktop shell implements these with SDL,
// libcurl and the OS; the headless backends record what the game asked for.
//
// Everything here is called on the game thread. Anything that happens later (a sound run
// completing, the probe answering, an extension reporting) comes back as an event posted to
// the Stage, never as a call into the game from another thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual double nowMs() = 0;  // milliseconds since the epoch
  int64_t nowS() { return static_cast<int64_t>(std::floor(nowMs() / 1000.0)); }
};

// A clock that moves only when told (tests, the script driver).
class ManualClock : public WallClock {
 public:
  explicit ManualClock(double startMs) : ms_(startMs) {}
  double nowMs() override { return ms_; }
  void advanceSeconds(double s) { ms_ += s * 1000.0; }
  void setMs(double ms) { ms_ = ms; }

 private:
  double ms_;
};

class Random {
 public:
  virtual ~Random() = default;
  virtual double random() = 0;  // in [0, 1)
};

// A seeded generator that can be fed exact values: fed values come first, in order, then the
// generator resumes where it was.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(uint64_t seed) : gen_(seed) {}
  double random() override {
    if (!fed_.empty()) {
      double v = fed_.front();
      fed_.pop_front();
      return v;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen_);
  }
  void feed(double v) { fed_.push_back(v); }

 private:
  std::mt19937_64 gen_;
  std::deque<double> fed_;
};

using ChannelId = uint64_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a music file (by file name) from its beginning, played `repeats` times in a row.
  // When the whole run ends by itself the shell posts SoundComplete for the returned id; a
  // run stopped by the game is not a completion.
  virtual ChannelId playMusic(const std::string& file, int repeats) = 0;
  virtual void stopChannel(ChannelId id) = 0;
  // A one-shot effect, by the sound class name ("tyaSE").
  virtual void playEffect(const std::string& className) = 0;
  virtual void setMasterVolume(double v) = 0;
  virtual double masterVolume() const = 0;
  // Ambient playback mode: mixes with other apps, silenced by the mute switch on a phone.
  virtual void setAmbientMode() = 0;
};

// Probes one web address; when it is found reachable the shell posts Reachable.
class ReachabilityProbe {
 public:
  virtual ~ReachabilityProbe() = default;
  virtual void probe(const std::string& url) = 0;
};

class WebOpener {
 public:
  virtual ~WebOpener() = default;
  virtual void openUrl(const std::string& url) = 0;  // in the same window
  virtual std::string manufacturer() = 0;            // the runtime's manufacturer text
};

// The native side of extensions. A call answers with text or nothing; status reports come
// later as ExtensionStatus events.
class ExtensionHost {
 public:
  virtual ~ExtensionHost() = default;
  virtual std::optional<std::string> call(const std::string& extensionId,
                                          const std::string& function,
                                          const std::vector<std::string>& args) = 0;
  virtual void activateAnalytics() = 0;
};

class Log {
 public:
  virtual ~Log() = default;
  virtual void debug(std::string_view line) = 0;
};

// What the application does with a back key that no listener cancelled, and how the game
// asks to leave.
class AppHost {
 public:
  virtual ~AppHost() = default;
  virtual void defaultBackAction() = 0;  // on the desktop: leave the game in order
  // The exit service asked to leave: the platform's own way of leaving, which may ask the
  // player first. Nothing where no such way exists.
  virtual void leaveRequested() {}
};

}  // namespace rt
