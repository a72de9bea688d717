// The reachability probe: a HEAD request on a worker thread. When the address answers, an SDL
// user event tells the game thread, which posts Reachable to the stage.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/platform.h"

namespace desktop {

class CurlProbe : public rt::ReachabilityProbe {
 public:
  explicit CurlProbe(Uint32 reachableEvent);
  // Abandons a request in flight at once, so leaving the game never waits on the network.
  ~CurlProbe() override;
  CurlProbe(const CurlProbe&) = delete;
  CurlProbe& operator=(const CurlProbe&) = delete;

  void probe(const std::string& url) override;

 private:
  void work();

  Uint32 event_;
  std::mutex mu_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace desktop
