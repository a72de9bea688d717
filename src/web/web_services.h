// The browser's side of the runtime's services: time, the log, sound, the probe, web
// addresses, native extensions (none exist in a page), the back key's default and the save's
// storage area. Each is a thin layer over the page (page_glue.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform.h"
#include "desktop/music_runs.h"
#include "web/local_store.h"

namespace web {

class PageClock : public rt::WallClock {
 public:
  double nowMs() override;
};

class ConsoleLog : public rt::Log {
 public:
  void debug(std::string_view line) override;
};

// Effects by class name from sounds/, decoded once; music from music/ in runs with a
// completion when a whole run has played. The page unlocks audio at the first touch.
class PageAudio : public rt::AudioDevice {
 public:
  rt::ChannelId playMusic(const std::string& file, int repeats) override;
  void stopChannel(rt::ChannelId id) override;
  void playEffect(const std::string& className) override;
  void setMasterVolume(double v) override;
  double masterVolume() const override { return volume_; }
  void setAmbientMode() override {}  // the browser mixes with everything anyway

  // The page reported `run` over; true when that is a completion to post to the stage.
  bool runEnded(rt::ChannelId run) { return runs_.ended(run); }

 private:
  desktop::MusicRuns runs_;
  double volume_ = 1.0;
};

class PageProbe : public rt::ReachabilityProbe {
 public:
  void probe(const std::string& url) override;
};

class PageWeb : public rt::WebOpener {
 public:
  void openUrl(const std::string& url) override;
  // From the user agent (web/user_agent.h), so an iPhone gets the iOS store link.
  std::string manufacturer() override;
};

// No native service exists in a page, except the exit service, which asks before it leaves
// (`ask` puts the question over the canvas; the answer comes later, from the page).
class PageExtensions : public rt::ExtensionHost {
 public:
  explicit PageExtensions(std::function<void()> ask) : ask_(std::move(ask)) {}
  std::optional<std::string> call(const std::string& extensionId, const std::string& function,
                                  const std::vector<std::string>& args) override;
  void activateAnalytics() override {}

 private:
  std::function<void()> ask_;
};

class PageApp : public rt::AppHost {
 public:
  explicit PageApp(std::function<void()> leave) : leave_(std::move(leave)) {}
  void defaultBackAction() override { leave_(); }

 private:
  std::function<void()> leave_;
};

class LocalStorageArea : public TextArea {
 public:
  std::optional<std::string> get(const std::string& key) override;
  bool set(const std::string& key, const std::string& text) override;
};

}  // namespace web
