/*
 * Turns sound and extension requests into text lines appended to Recorder lists, which keep
 * growing until a reader calls take(); playing music also hands out a fresh channel id.
 */
#include "headless/headless_platform.h"

namespace headless {

rt::ChannelId RecordingAudio::playMusic(const std::string& file, int repeats) {
  sounds.lines.push_back("music " + file + " " + std::to_string(repeats));
  playing_ = next_++;
  return playing_;
}

void RecordingAudio::stopChannel(rt::ChannelId id) {
  // A stale id records nothing: after two playMusic calls `playing_` is 2, so stopping 1 is
  // ignored.
  if (id != 0 && id == playing_) {
    sounds.lines.push_back("music stop");
    playing_ = 0;
  }
}

void RecordingAudio::playEffect(const std::string& className) {
  sounds.lines.push_back("effect " + className);
}

std::optional<std::string> RecordingExtensions::call(const std::string& extensionId,
                                                     const std::string& function,
                                                     const std::vector<std::string>& args) {
  std::string line = extensionId + " " + function;
  for (const auto& a : args) line += " \"" + a + "\"";
  calls.lines.push_back(line);
  return std::nullopt;
}

}  // namespace headless
