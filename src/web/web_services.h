// The browser's side of the runtime's services: time, the log, sound, the probe, web
// addresses, the back key's default and the exit service's request, and the save's storage
// area. Each is a thin layer over the page (page_glue.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/music_runs.h"
#include "runtime/platform.h"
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
  // The page is going behind: the music the game stops now is held where it was.
  void goingBehind() { runs_.goingBehind(); }

 private:
  host::MusicRuns runs_;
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

// The back key's default leaves; the exit service's request asks first (`ask` puts the
// question over the canvas; the answer comes later, from the page).
class PageApp : public rt::AppHost {
 public:
  PageApp(std::function<void()> leave, std::function<void()> ask)
      : leave_(std::move(leave)), ask_(std::move(ask)) {}
  void defaultBackAction() override { leave_(); }
  void leaveRequested() override { ask_(); }

 private:
  std::function<void()> leave_, ask_;
};

class LocalStorageArea : public TextArea {
 public:
  std::optional<std::string> get(const std::string& key) override;
  bool set(const std::string& key, const std::string& text) override;
};

}  // namespace web
