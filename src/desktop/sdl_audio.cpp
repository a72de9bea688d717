#include "desktop/sdl_audio.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

namespace desktop {

namespace {

// Read by the mixer's hook on the audio thread: the run that is playing, 0 while the game
// itself halts the music (so that halt reports nothing).
std::atomic<rt::ChannelId> playingRun{0};
std::atomic<Uint32> endedEvent{0};

void SDLCALL musicFinished() {
  rt::ChannelId run = playingRun.exchange(0);
  if (run == 0) return;
  // The audio thread: hand the news to the game thread, never touch the stage here.
  SDL_Event e{};
  e.type = endedEvent.load();
  e.user.code = static_cast<Sint32>(run);
  SDL_PushEvent(&e);
}

}  // namespace

SdlAudio::SdlAudio(std::string assetDir, rt::Log& log, Uint32 musicEndedEvent)
    : assetDir_(std::move(assetDir)), log_(log) {
  endedEvent = musicEndedEvent;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  playingRun = 0;
  Mix_HookMusicFinished(nullptr);
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [name, m] : music_) {
    if (m) Mix_FreeMusic(m);
  }
  for (auto& [name, c] : effects_) {
    if (c) Mix_FreeChunk(c);
  }
  Mix_CloseAudio();
  Mix_Quit();
}

void SdlAudio::open() {
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  auto tryOpen = [] {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
  };
  if (!tryOpen()) {
    log_.debug(std::string("no sound device (") + SDL_GetError() + "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!tryOpen()) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
  }
  open_ = true;
  // SDL_mixer keeps its device's id to itself; it is the one device this game opens.
  for (SDL_AudioDeviceID id = 1; id <= 16 && !device_; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) device_ = id;
  Mix_AllocateChannels(16);
  Mix_HookMusicFinished(musicFinished);
  setMasterVolume(volume_);
}

void SdlAudio::settle() {
  if (!device_ || paused_) return;
  if (volume_ > 0 && (Mix_PlayingMusic() || Mix_Playing(-1))) return;
  SDL_PauseAudioDevice(device_, 1);
  paused_ = true;
}

void SdlAudio::resume() {
  if (!device_ || !paused_ || volume_ <= 0) return;
  SDL_PauseAudioDevice(device_, 0);
  paused_ = false;
}

void SdlAudio::haltMusic() {
  playingRun = 0;
  Mix_HaltMusic();
}

rt::ChannelId SdlAudio::playMusic(const std::string& file, int repeats) {
  rt::ChannelId run = runs_.begin();
  if (!open_) return run;
  haltMusic();
  auto it = music_.find(file);
  if (it == music_.end()) {
    std::string path = assetDir_ + "/music/" + file;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) log_.debug("music " + file + " not played: " + Mix_GetError());
    it = music_.emplace(file, m).first;
  }
  if (!it->second) return run;
  playingRun = run;
  // SDL_mixer's count is the number of plays; 0 and 1 both mean once.
  if (Mix_PlayMusic(it->second, std::max(1, repeats)) != 0) {
    playingRun = 0;
    log_.debug("music " + file + " not played: " + Mix_GetError());
  }
  resume();
  return run;
}

void SdlAudio::stopChannel(rt::ChannelId id) {
  bool current = id != 0 && id == runs_.current();
  runs_.stop(id);
  if (current && open_) haltMusic();
}

void SdlAudio::playEffect(const std::string& className) {
  if (!open_ || volume_ <= 0) return;  // with the sound off, an effect is not even heard later
  auto it = effects_.find(className);
  if (it == effects_.end()) {
    Mix_Chunk* chunk = nullptr;
    std::string tried;
    for (const char* ext : {".ogg", ".wav"}) {
      std::string path = assetDir_ + "/sounds/" + className + ext;
      if (!std::filesystem::exists(path)) continue;
      chunk = Mix_LoadWAV(path.c_str());
      if (!chunk) tried = path + ": " + Mix_GetError();
      break;
    }
    if (!chunk) {
      log_.debug("sound " + className + " not played: " +
                 (tried.empty() ? "no .ogg or .wav in " + assetDir_ + "/sounds" : tried));
    }
    it = effects_.emplace(className, chunk).first;
  }
  if (it->second && Mix_PlayChannel(-1, it->second, 0) >= 0) resume();
}

void SdlAudio::setMasterVolume(double v) {
  volume_ = std::clamp(std::isnan(v) ? 1.0 : v, 0.0, 1.0);
  if (!open_) return;
  int mix = static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
  // The master volume reaches effects only; music has its own.
  Mix_MasterVolume(mix);
  Mix_VolumeMusic(mix);
  // Silenced effects end here, or a paused device would play them out once the sound is on
  // again; the music waits where it was.
  if (volume_ <= 0) Mix_HaltChannel(-1);
  resume();
}

}  // namespace desktop
