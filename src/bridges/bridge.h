// What the three native-service bridges share: one extension opened by id, calls that answer
// text ("null" when the extension answers nothing), a debug line per call, and status reports
// passed first to the bridge's own listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/stage.h"

namespace wh {

class Bridge {
 public:
  using Callback = std::function<void(const std::string&)>;
  using StatusListener = std::function<void(const std::string& code, const std::string& level)>;

  Bridge(rt::Stage& stage, const char* bridgeName, const char* extensionId);
  virtual ~Bridge() = default;
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Listeners of the bridge itself get every report unchanged, before the bridge acts on it.
  void addStatusListener(StatusListener l) { listeners_.push_back(std::move(l)); }

 protected:
  // Calls `function` with `args`. `shownArgs` is what the log line shows in their place
  // (so a secret argument can be left out of the log); empty means the args themselves.
  std::string invoke(const std::string& function, const std::vector<std::string>& args,
                     const std::vector<std::string>& shownArgs = {});
  virtual void onStatus(const std::string& code, const std::string& level) = 0;
  void logLevel(const std::string& code, const std::string& level);
  static void callOk(const Callback& cb) {
    if (cb) cb("ok");
  }

 private:
  rt::Stage& stage_;
  const char* name_;
  rt::NativeExtension ext_;
  std::vector<StatusListener> listeners_;
};

}  // namespace wh
