// Music and sound effects through SDL_mixer. Files come from assets/music/ (by file name) and
// assets/sounds/<class name>.ogg or .wav; each is loaded once. A file that is missing or
// unreadable is logged once and plays nothing: sound never stops the game.
//
// While nothing can be heard (nothing plays, or the sound is off) the sound device is paused,
// so its thread mixes nothing; the next sound or music that must be heard resumes it at once.
#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "host/music_runs.h"
#include "runtime/platform.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace desktop {

class SdlAudio : public rt::AudioDevice {
 public:
  // `musicEndedEvent`: an SDL user event type; the mixer's hook pushes it (code = the run)
  // from the audio thread, and the game thread hands it to runEnded().
  SdlAudio(std::string assetDir, rt::Log& log, Uint32 musicEndedEvent);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the sound device, or SDL's dummy driver when there is none.
  void open();

  rt::ChannelId playMusic(const std::string& file, int repeats) override;
  void stopChannel(rt::ChannelId id) override;
  void playEffect(const std::string& className) override;
  void setMasterVolume(double v) override;
  double masterVolume() const override { return volume_; }
  // Mixing with other apps and obeying a mute switch are a phone's business; a desktop
  // mixes anyway and has no such switch.
  void setAmbientMode() override {}

  // The hook reported `run` over; true when that is a completion to post to the stage.
  bool runEnded(rt::ChannelId run) { return runs_.ended(run); }

  // After a tick: pauses the device when nothing can be heard any more.
  void settle();
  // True while the device is paused.
  bool paused() const { return paused_; }

 private:
  void haltMusic();
  void resume();

  std::string assetDir_;
  rt::Log& log_;
  bool open_ = false;
  SDL_AudioDeviceID device_ = 0;  // the mixer's device, 0 when it is not known
  bool paused_ = false;
  double volume_ = 1.0;
  host::MusicRuns runs_;
  std::map<std::string, Mix_Music*> music_;
  std::map<std::string, Mix_Chunk*> effects_;
};

}  // namespace desktop
