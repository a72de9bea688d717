/*
 * Carries the runtime's requests for time, sound, web addresses and stored text over to the page's
 * C functions. Text goes out as C strings; text coming back is malloc'd by the page and passes
 * through one helper that copies and frees it. Music runs are numbered by runs_, and the page gets
 * the same number when a run begins and when it stops.
 */
#include "web/web_services.h"

#include <cstdlib>

#include "web/page_glue.h"
#include "web/user_agent.h"

namespace web {

namespace {

// Takes ownership of s, which must not be used or freed afterwards. Null becomes an empty string.
std::string taken(char* s) {
  if (!s) return {};
  std::string out = s;
  std::free(s);
  return out;
}

}  // namespace

double PageClock::nowMs() {
  return wh_page_now();
}

void ConsoleLog::debug(std::string_view line) {
  // The copy also supplies the terminating null that a string_view need not have.
  std::string s = "whiskerhouse: " + std::string(line);
  wh_page_log(s.c_str());
}

rt::ChannelId PageAudio::playMusic(const std::string& file, int repeats) {
  host::MusicRuns::Begun run = runs_.begin(file, repeats);
  wh_audio_music(file.c_str(), repeats, static_cast<double>(run.run), run.resumes ? 1 : 0);
  return run.run;
}

void PageAudio::stopChannel(rt::ChannelId id) {
  // A stop for 0 or for a run that is no longer current is dropped, so a late stop cannot silence
  // the music that replaced it.
  if (id == 0 || id != runs_.current()) return;
  runs_.stop(id);
  wh_audio_stop(static_cast<double>(id));
}

void PageAudio::playEffect(const std::string& className) {
  wh_audio_effect(className.c_str());
}

void PageAudio::setMasterVolume(double v) {
  // Held to 0..1 before it is kept: 1.5 becomes 1, and masterVolume() then reports 1.
  volume_ = v < 0 ? 0 : v > 1 ? 1 : v;
  wh_audio_volume(volume_);
}

void PageProbe::probe(const std::string& url) {
  wh_page_probe(url.c_str());
}

void PageWeb::openUrl(const std::string& url) {
  wh_page_open_url(url.c_str());
}

std::string PageWeb::manufacturer() {
  return manufacturerFor(taken(wh_page_user_agent()), wh_page_touch_points());
}

std::optional<std::string> LocalStorageArea::get(const std::string& key) {
  char* s = wh_storage_get(key.c_str());
  // Checked before taken(), which would turn a missing key into an empty text.
  if (!s) return std::nullopt;
  return taken(s);
}

bool LocalStorageArea::set(const std::string& key, const std::string& text) {
  return wh_storage_set(key.c_str(), text.c_str()) != 0;
}

}  // namespace web
