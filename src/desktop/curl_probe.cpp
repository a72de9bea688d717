/*
 * Tests whether addresses answer, on one worker thread fed by a locked queue. probe() adds an
 * address and wakes the worker, which tries them in order and pushes an SDL event for each
 * success; a failure is silent.
 */
#include "desktop/curl_probe.h"

#include <curl/curl.h>

namespace desktop {

namespace {

constexpr long kTimeoutMs = 5000;

int abortWhenStopping(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero result makes curl abandon the transfer, so the destructor's join needn't wait out
  // the timeout.
  return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

CurlProbe::CurlProbe(Uint32 reachableEvent) : event_(reachableEvent) {
  worker_ = std::thread([this] { work(); });
}

CurlProbe::~CurlProbe() {
  {
    std::lock_guard lock(mu_);
    // Set under the lock, or the worker could test its condition, miss the wake and sleep on while
    // join() waits.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void CurlProbe::probe(const std::string& url) {
  {
    std::lock_guard lock(mu_);
    queue_.push_back(url);
  }
  wake_.notify_one();
}

void CurlProbe::work() {
  for (;;) {
    std::string url;
    {
      std::unique_lock lock(mu_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // Stopping comes before the queue: addresses still waiting are dropped.
      if (stop_) return;
      url = std::move(queue_.front());
      queue_.pop_front();
    }
    CURL* curl = curl_easy_init();
    if (!curl) continue;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    // Keeps curl from using signals for timeouts, which doesn't suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop_);
    // Any answer from the server counts: the address is reachable, whatever it says.
    bool answered = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    if (answered && !stop_) {
      SDL_Event e{};
      e.type = event_;
      SDL_PushEvent(&e);
    }
  }
}

}  // namespace desktop
