// The headless backends: a platform that records what the game asked of it, for the script
// driver and the tests. Nothing here touches a device.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/platform.h"

namespace headless {

// Collects lines for one of the driver's "since the last query" listings.
struct Recorder {
  std::vector<std::string> lines;
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class RecordingAudio : public rt::AudioDevice {
 public:
  rt::ChannelId playMusic(const std::string& file, int repeats) override;
  void stopChannel(rt::ChannelId id) override;
  void playEffect(const std::string& className) override;
  void setMasterVolume(double v) override { volume_ = v; }
  double masterVolume() const override { return volume_; }
  void setAmbientMode() override { ambient_ = true; }

  bool ambient() const { return ambient_; }
  // The music run now playing, 0 when none.
  rt::ChannelId playing() const { return playing_; }
  Recorder sounds;

 private:
  double volume_ = 1.0;
  bool ambient_ = false;
  rt::ChannelId next_ = 1, playing_ = 0;
};

class RecordingProbe : public rt::ReachabilityProbe {
 public:
  void probe(const std::string& url) override { probed.push_back(url); }
  std::vector<std::string> probed;
};

class RecordingWeb : public rt::WebOpener {
 public:
  void openUrl(const std::string& url) override { urls.lines.push_back(url); }
  std::string manufacturer() override { return manufacturerText; }
  std::string manufacturerText = "Linux";
  Recorder urls;
};

// No native service exists headless: every call answers nothing and is recorded.
class RecordingExtensions : public rt::ExtensionHost {
 public:
  std::optional<std::string> call(const std::string& extensionId, const std::string& function,
                                  const std::vector<std::string>& args) override;
  void activateAnalytics() override { calls.lines.push_back("analytics activate"); }
  Recorder calls;
};

class RecordingLog : public rt::Log {
 public:
  void debug(std::string_view line) override { lines.lines.emplace_back(line); }
  Recorder lines;
};

class HeadlessApp : public rt::AppHost {
 public:
  void defaultBackAction() override { exitRequested = true; }
  bool exitRequested = false;
};

}  // namespace headless
