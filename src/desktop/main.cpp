// whiskerhouse: the desktop game. One window, one game thread; the stage ticks 60 times a
// second and the window is drawn again only when the stage changed.
#include <SDL.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "build_settings.h"
#include "desktop/curl_probe.h"
#include "desktop/desktop_services.h"
#include "desktop/remembered_window.h"
#include "desktop/sdl_audio.h"
#include "host/finger.h"
#include "host/game.h"
#include "host/pacing.h"
#include "platform/assets.h"
#include "platform/save_transfer.h"
#include "platform/sqlite_store.h"
#include "render/renderer.h"
#include "render/shot.h"
#ifdef WH_TEST_AIDS
#include <random>
#include <set>

#include "journal.h"
#endif

namespace {

using Phase = host::Finger::Phase;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

constexpr int kDefaultW = 405, kDefaultH = 720;

double steadyMs() {
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

const char* kHelp =
    "Usage: whiskerhouse [OPTIONS]\n"
    "Whisker House, the cat-keeping game.\n"
    "\n"
    "Keys: F11 or Alt+Enter toggles full screen; Escape is the back key.\n"
    "\n"
    "Moving a house (to another computer or the browser version):\n"
    "  --export FILE         write the house to FILE, a save file, and exit\n"
    "  --import FILE         replace the house with the one in FILE and exit (the house\n"
    "                        before is backed up first); dropping a save file on the\n"
    "                        window does the same after asking\n"
    "\n"
    "Developer options (not needed to play):\n"
    "  --shot-after MS FILE  write a PNG of the window's frame after MS ms of play\n"
    "                        (may be given more than once)\n"
    "  --quit-after MS       leave the game in order after MS ms of play\n"
    "  --window WxH          open the window at this size instead of 405x720\n"
    "  --draw-every-tick     draw every tick as if something moved (to measure what\n"
    "                        animation costs)\n"
    "  --help                show this text\n"
#ifdef WH_TEST_AIDS
    "\n"
    "Test aids (built with the tests, for the kill campaign of docs/reliability.md):\n"
    "  --autoplay SEED       play by itself: taps, swipes and trips behind, seeded\n"
    "  --journal FILE        journal every flush of the save to FILE\n"
    "  --drop-after MS FILE ANSWER\n"
    "                        drop FILE on the window after MS ms of play and answer the\n"
    "                        boxes that follow with ANSWER (replace or keep; ask shows them)\n"
#endif
    ;

struct Options {
  struct Shot {
    long ms;
    std::string file;
    bool taken = false;
  };
  std::vector<Shot> shots;
  long quitAfterMs = -1;
  int windowW = kDefaultW, windowH = kDefaultH;
  bool windowAsked = false;  // --window: the remembered place is neither used nor kept
  bool drawEveryTick = false;
#ifdef WH_TEST_AIDS
  bool autoplay = false;
  uint64_t autoplaySeed = 0;
  std::string journal;
  long dropAfterMs = -1;
  std::string dropFile;
  int boxAnswer = -1;  // the test aid's answer to the house's boxes: 0 keep, 1 replace
#endif
  std::string exportFile, importFile;
};

bool parseMs(const char* s, long& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < 0) return false;
  out = v;
  return true;
}

// Returns 0 to go on, or the exit status.
int parseOptions(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto need = [&](int n) {
      if (i + n < argc) return true;
      std::fprintf(stderr, "whiskerhouse: %s needs %d value%s\n", a.c_str(), n, n > 1 ? "s" : "");
      return false;
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return -1;
    } else if (a == "--shot-after") {
      if (!need(2)) return 2;
      long ms = 0;
      if (!parseMs(argv[i + 1], ms)) {
        std::fprintf(stderr, "whiskerhouse: bad time for --shot-after: %s\n", argv[i + 1]);
        return 2;
      }
      opt.shots.push_back({ms, argv[i + 2]});
      i += 2;
    } else if (a == "--quit-after") {
      if (!need(1)) return 2;
      if (!parseMs(argv[++i], opt.quitAfterMs)) {
        std::fprintf(stderr, "whiskerhouse: bad time for --quit-after: %s\n", argv[i]);
        return 2;
      }
    } else if (a == "--export" || a == "--import") {
      if (!need(1)) return 2;
      (a == "--export" ? opt.exportFile : opt.importFile) = argv[++i];
    } else if (a == "--draw-every-tick") {
      opt.drawEveryTick = true;
    } else if (a == "--window") {
      if (!need(1)) return 2;
      opt.windowAsked = true;
      if (std::sscanf(argv[++i], "%dx%d", &opt.windowW, &opt.windowH) != 2 || opt.windowW <= 0 ||
          opt.windowH <= 0) {
        std::fprintf(stderr, "whiskerhouse: bad size for --window: %s\n", argv[i]);
        return 2;
      }
#ifdef WH_TEST_AIDS
    } else if (a == "--autoplay") {
      if (!need(1)) return 2;
      char* end = nullptr;
      opt.autoplaySeed = std::strtoull(argv[++i], &end, 10);
      if (!*argv[i] || *end || *argv[i] == '-') {
        std::fprintf(stderr, "whiskerhouse: bad seed for --autoplay: %s\n", argv[i]);
        return 2;
      }
      opt.autoplay = true;
    } else if (a == "--journal") {
      if (!need(1)) return 2;
      opt.journal = argv[++i];
    } else if (a == "--drop-after") {
      if (!need(3)) return 2;
      std::string answer = argv[i + 3];
      if (!parseMs(argv[i + 1], opt.dropAfterMs) ||
          (answer != "replace" && answer != "keep" && answer != "ask")) {
        std::fprintf(stderr, "whiskerhouse: --drop-after MS FILE replace|keep|ask\n");
        return 2;
      }
      opt.dropFile = argv[i + 2];
      opt.boxAnswer = answer == "ask" ? -1 : answer == "replace";
      i += 3;
#endif
    } else {
      std::fprintf(stderr, "whiskerhouse: unknown option %s (try --help)\n", a.c_str());
      return 2;
    }
  }
  if (!opt.exportFile.empty() && !opt.importFile.empty()) {
    std::fprintf(stderr, "whiskerhouse: --export and --import are one at a time\n");
    return 2;
  }
  return 0;
}

// The save folder is the per-user data folder SDL names for the application id; empty, with
// `error` set, when there is none.
std::string saveDir(std::string& error) {
  char* pref = SDL_GetPrefPath("", settings::kAppId);
  if (!pref) {
    error = SDL_GetError();
    return {};
  }
  std::string dir = pref;
  SDL_free(pref);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::unique_ptr<rt::StoreBackend> openBackend(const std::string& dir, const std::string& noDir,
                                              rt::Log& log) {
  if (dir.empty()) {
    log.debug("no save folder (" + noDir + "): this run is not saved");
    return std::make_unique<rt::MemoryBackend>();
  }
  return std::make_unique<platform::SqliteBackend>(
      dir, [&log](const std::string& line) { log.debug(line); });
}

// Brings up SDL's video on a real display; returns why not, or empty. SDL would fall back to
// its offscreen driver by itself and run the game in no window at all: the drivers without a
// window serve only when asked for by name, as the tests do.
std::string openVideo() {
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return SDL_GetError();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    return {};
  }
  std::string why;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    // "evdev" is the dummy driver with evdev input: no window either.
    if (!std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") ||
        !std::strcmp(name, "evdev"))
      continue;
    // No socket to look for: spare the user the wayland library's own complaint.
    if (!std::strcmp(name, "wayland") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("XDG_RUNTIME_DIR")) {
      why += (why.empty() ? "" : "; ") + std::string("wayland not available");
      continue;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
    why += (why.empty() ? "" : "; ") + std::string(SDL_GetError());
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return why.empty() ? "SDL knows no display driver" : why;
}

SDL_Renderer* makeRenderer(SDL_Window* window, rt::Log& log) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const char* video = SDL_GetCurrentVideoDriver();
  bool software = (wanted && SDL_strcasecmp(wanted, "software") == 0) ||
                  (video && (!std::strcmp(video, "offscreen") || !std::strcmp(video, "dummy")));
  SDL_Renderer* r = nullptr;
  if (!software) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) {
    // The software renderer draws into the window's surface. Unless told otherwise SDL puts
    // that surface on a GPU texture through a second renderer, so every frame is paid twice.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (r) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    log.debug(std::string("drawing with the ") + info.name + " renderer");
  }
  return r;
}

// --export and --import, with no window: the save is not open in this process.
int moveHouse(const Options& opt) {
  std::string error;
  std::string dir = saveDir(error);
  if (dir.empty()) {
    std::fprintf(stderr, "whiskerhouse: there is no save folder (%s)\n", error.c_str());
    return 1;
  }
  std::string message;
  bool ok = opt.exportFile.empty() ? platform::importSave(dir, opt.importFile, message)
                                   : platform::exportSave(dir, opt.exportFile, message);
  std::fprintf(ok ? stdout : stderr, "%s%s\n", ok ? "" : "whiskerhouse: ", message.c_str());
  return ok ? 0 : 1;
}

class Shell {
 public:
  Shell(Options opt, SDL_Window* window, SDL_Renderer* sdl, const host::GameData& data)
      : opt_(std::move(opt)),
        window_(window),
        sdl_(sdl),
        userEvents_(SDL_RegisterEvents(2)),
        renderer_(sdl, platform::assetDir(), [this](const std::string& line) { log_.debug(line); }),
        dataDir_(saveDir(noDataDir_)),
        backend_(openBackend(dataDir_, noDataDir_, log_)),
        audio_(platform::assetDir(), log_, userEvents_),
        probe_(userEvents_ + 1),
        web_(log_),
        app_([this] { return desktop::askToLeave(window_, log_); }, desktop::requestLeave),
        game_(data, host::Platform{clock_, audio_, probe_, web_, extensions_, log_, app_},
              *backend_) {
#ifdef WH_TEST_AIDS
    if (!opt_.journal.empty()) {
      journal_ = std::make_unique<reliability::JournalWriter>(opt_.journal);
      journal_->watch(game_.store());
    }
    autoplayRng_.seed(opt_.autoplaySeed);
#endif
    audio_.open();
  }

  int run();
  // Another running game has this save: this one is to say so and leave.
  bool saveInUse() const {
    auto* disk = dynamic_cast<const platform::SqliteBackend*>(backend_.get());
    return disk && disk->inUse();
  }

 private:
  void handle(const SDL_Event& e);
  void pointer(rt::EventType type, double outX, double outY);
  void toggleFullscreen();
  void present(bool settle);
  void timedActions(Clock::time_point started);
  void startGame();
  void importDropped(const std::string& path);
  bool askToReplace(const std::string& fileName);
  void tell(const std::string& text);
#ifdef WH_TEST_AIDS
  void autoplay();
  std::unique_ptr<reliability::JournalWriter> journal_;
  std::mt19937_64 autoplayRng_;
  int autoplayWait_ = 0;
  bool autoplayBehind_ = false;
#endif

  Options opt_;
  SDL_Window* window_;
  SDL_Renderer* sdl_;
  Uint32 userEvents_;       // +0: a music run ended, +1: the probe address answered
  desktop::StderrLog log_;  // first in, last out: everything below logs through it
  render::Renderer renderer_;
  desktop::SystemClock clock_;
  std::string noDataDir_;  // why there is no save folder, when there is none
  std::string dataDir_;
  std::unique_ptr<rt::StoreBackend> backend_;
  desktop::SdlAudio audio_;
  desktop::CurlProbe probe_;
  desktop::DesktopWeb web_;
  host::NoExtensions extensions_;
  desktop::DesktopApp app_;
  host::Game game_;
  host::Pacing pacing_;
  host::Finger finger_;
  rt::DrawList list_;
  rt::ArtAhead ahead_;
};

void Shell::startGame() {
  game_.start();
  // The first frame shows before the first tick, so the window never opens empty.
  present(false);
  game_.activate();
}

// A save file dropped on the window: checked whole before the player is asked. On Replace the
// game first stores what it holds only in memory (the live balance), as when it goes behind,
// so the backup holds all of this house; then the save is replaced in one write and the game
// starts afresh from it, as on a new start.
void Shell::importDropped(const std::string& path) {
  pacing_.redraw();  // the boxes covered the window
  rt::SaveTextValues in = platform::readSaveFile(path);
  if (!in.values) {
    tell(in.error);
    return;
  }
  if (!askToReplace(path.substr(path.find_last_of('/') + 1))) return;
  game_.leave();
  std::string kept;
  std::string error = platform::replaceSave(*backend_, dataDir_, *in.values, kept);
  if (!error.empty()) {
    tell(error);
    game_.activate();
    return;
  }
  log_.debug("the house from " + path + " is in" +
             (kept.empty() ? std::string() : "; the one before is kept as " + kept));
  game_.renew();
#ifdef WH_TEST_AIDS
  if (journal_) journal_->watch(game_.store());
#endif
  startGame();
}

// The player's boxes about a dropped file; the test aid answers them itself.
bool Shell::askToReplace(const std::string& fileName) {
#ifdef WH_TEST_AIDS
  if (opt_.boxAnswer >= 0) {
    log_.debug("asked: Replace this house with the one in " + fileName + "?");
    return opt_.boxAnswer == 1;
  }
#endif
  return desktop::askToReplace(window_, fileName, log_);
}

void Shell::tell(const std::string& text) {
#ifdef WH_TEST_AIDS
  if (opt_.boxAnswer >= 0) {
    log_.debug("told: " + text);
    return;
  }
#endif
  desktop::tellPlayer(window_, text, log_);
}

int Shell::run() {
  startGame();
  Clock::time_point started = Clock::now();
  rt::Stage& stage = game_.stage();
  pacing_.restart(steadyMs());
  // The most ahead work the renderer does at a time before the loop looks at events again.
  constexpr double kWorkSliceMs = 4;
  // Every event is news for a sleeping stage: the full rate again, from now.
  auto take = [this](const SDL_Event& e) {
    pacing_.wake(steadyMs());
    handle(e);
  };
  while (!desktop::leaveRequested()) {
    double now = steadyMs();
    SDL_Event e;
    if (double wait = pacing_.untilDueMs(now); wait > 0) {
      // Art asked for ahead fills the time before the tick, a slice at a time, with the
      // events between; sleep only once none is left.
      if (renderer_.work(std::min(wait, kWorkSliceMs))) {
        while (SDL_PollEvent(&e)) take(e);
        continue;
      }
      // Sleep until the tick is due or something happens, whichever is first.
      wait = pacing_.untilDueMs(steadyMs());
      if (wait > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait)))) {
        take(e);
        while (SDL_PollEvent(&e)) take(e);
      }
      continue;
    }
    while (SDL_PollEvent(&e)) take(e);
    if (desktop::leaveRequested()) break;
    pacing_.due(now, 1);
    stage.tick();
    audio_.settle();
    bool busy = opt_.drawEveryTick;
#ifdef WH_TEST_AIDS
    // The player of sorts counts ticks between its moves: it keeps the full rate.
    if (opt_.autoplay) autoplay();
    busy = busy || opt_.autoplay;
#endif
    timedActions(started);
    pacing_.ticked(stage.changed() || busy);
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
      // Nobody sees it: draw once it shows again.
      if (stage.changed()) pacing_.redraw();
      stage.clearChanged();
      continue;
    }
    if (auto settle = pacing_.frame(stage.changed() || opt_.drawEveryTick, renderer_.approximate()))
      present(*settle);
  }
  game_.leave();
  return 0;
}

void Shell::present(bool settle) {
  // Stand-ins show until the workers have the exact rasters; a settled frame now would make
  // them here and wait.
  if (settle && renderer_.exactPending()) return;
  list_.clear();
  game_.stage().buildDrawList(list_);
  if (settle) {
    renderer_.drawResting(list_);
  } else {
    renderer_.draw(list_, false);
  }
  pacing_.drawn();
  game_.stage().clearChanged();
  SDL_RenderPresent(sdl_);
  // What may show next: the renderer's workers rasterise it while the loop waits.
  if (ahead_.update(game_.stage())) renderer_.ahead(ahead_.needs());
}

void Shell::timedActions(Clock::time_point started) {
  long elapsed = std::chrono::duration_cast<Ms>(Clock::now() - started).count();
  for (auto& shot : opt_.shots) {
    if (shot.taken || elapsed < shot.ms) continue;
    shot.taken = true;
    list_.clear();
    game_.stage().buildDrawList(list_);
    renderer_.draw(list_, true);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    std::string err;
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
      log_.debug(std::string("shot ") + shot.file + " not taken: " + SDL_GetError());
    } else if (!render::writePng(pixels.data(), w, h, w * 4, shot.file, &err)) {
      log_.debug("shot not taken: " + err);
    }
    SDL_RenderPresent(sdl_);
  }
#ifdef WH_TEST_AIDS
  if (opt_.dropAfterMs >= 0 && elapsed >= opt_.dropAfterMs) {
    opt_.dropAfterMs = -1;
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = SDL_strdup(opt_.dropFile.c_str());
    drop.drop.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&drop);
  }
#endif
  if (opt_.quitAfterMs >= 0 && elapsed >= opt_.quitAfterMs) desktop::requestLeave();
}

#ifdef WH_TEST_AIDS
// A player of sorts for the kill campaign: SDL events as the mouse and the window would send
// them, through the same handling. Never the back key or a close: the game must not leave.
void Shell::autoplay() {
  if (autoplayWait_-- > 0) return;
  std::uniform_real_distribution<double> u(0, 1);
  auto& rng = autoplayRng_;
  autoplayWait_ = 2 + static_cast<int>(u(rng) * 20);
  const Uint32 id = SDL_GetWindowID(window_);
  if (autoplayBehind_ || u(rng) < 0.05) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = autoplayBehind_ ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    autoplayBehind_ = !autoplayBehind_;
    SDL_PushEvent(&e);
    return;
  }
  // Aim near something that takes a tap, at a point hit testing gives to it.
  double sx = u(rng) * rt::Stage::kWidth, sy = u(rng) * rt::Stage::kHeight;
  std::vector<rt::Clip*> targets = game_.stage().tapTargets();
  std::set<const rt::Clip*> taking(targets.begin(), targets.end());
  for (int tries = 0; tries < 30 && !targets.empty(); ++tries) {
    double x, y;
    targets[static_cast<size_t>(u(rng) * static_cast<double>(targets.size()))]
        ->worldTransform()
        .apply(u(rng) * 160 - 40, u(rng) * 160 - 40, x, y);
    const rt::Clip* h = game_.stage().hitTest(x, y);
    while (h && !taking.count(h)) h = h->parent();
    if (h) {
      sx = x;
      sy = y;
      break;
    }
  }
  auto toWindow = [this](double stageX, double stageY, Sint32& wx, Sint32& wy) {
    double ox, oy;
    renderer_.letterbox().toOutput(stageX, stageY, ox, oy);
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &pw, &ph);
    wx = static_cast<Sint32>(ox * ww / std::max(1, pw));
    wy = static_cast<Sint32>(oy * wh / std::max(1, ph));
  };
  auto mouse = [&](Uint32 type, double stageX, double stageY) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = id;
      e.motion.state = SDL_BUTTON_LMASK;
      toWindow(stageX, stageY, e.motion.x, e.motion.y);
    } else {
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      toWindow(stageX, stageY, e.button.x, e.button.y);
    }
    SDL_PushEvent(&e);
  };
  mouse(SDL_MOUSEBUTTONDOWN, sx, sy);
  if (u(rng) < 0.15) {
    // A swipe: the finger moves far, quickly, sideways.
    double dx = u(rng) < 0.5 ? -360 : 360;
    for (int k = 1; k <= 4; ++k) mouse(SDL_MOUSEMOTION, sx + dx * k / 4, sy);
    sx += dx;
  }
  mouse(SDL_MOUSEBUTTONUP, sx, sy);
}
#endif

void Shell::toggleFullscreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  pacing_.redraw();
}

void Shell::pointer(rt::EventType type, double outX, double outY) {
  host::Letterbox lb = renderer_.letterbox();
  rt::Event e{type};
  lb.toStage(outX, outY, e.x, e.y);
  game_.stage().post(std::move(e));
}

void Shell::handle(const SDL_Event& e) {
  // Mouse positions are in window units; the renderer's output may have more pixels (high
  // DPI).
  auto toOutput = [this](double wx, double wy, double& ox, double& oy) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &pw, &ph);
    ox = wx * pw / std::max(1, ww);
    oy = wy * ph / std::max(1, wh);
  };
  double ox = 0, oy = 0;
  switch (e.type) {
    case SDL_QUIT:
      desktop::requestLeave();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          desktop::requestLeave();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          pacing_.redraw();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          finger_.forget();
          game_.deactivate();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          game_.activate();
          pacing_.redraw();
          break;
      }
      break;
    case SDL_DROPFILE:
      if (e.drop.file) {
        std::string path = e.drop.file;
        SDL_free(e.drop.file);
        importDropped(path);
      }
      break;
    case SDL_DROPTEXT:
      SDL_free(e.drop.file);
      break;
    case SDL_RENDER_DEVICE_RESET:
      renderer_.invalidate();
      pacing_.redraw();
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11 ||
          ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
           (e.key.keysym.mod & KMOD_ALT))) {
        toggleFullscreen();
      } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        game_.stage().post(rt::Event{rt::EventType::BackKey});
      }
      break;
    // SDL repeats every touch as a mouse event (and may repeat the mouse as touch): the
    // repeats are not the finger's.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      auto type = finger_.mouse(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up);
      if (!type) break;
      toOutput(e.button.x, e.button.y, ox, oy);
      pointer(*type, ox, oy);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      auto type = finger_.mouse(Phase::Move);
      if (!type) break;
      toOutput(e.motion.x, e.motion.y, ox, oy);
      pointer(*type, ox, oy);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      auto type = finger_.touch(e.type == SDL_FINGERDOWN ? Phase::Down
                                : e.type == SDL_FINGERUP ? Phase::Up
                                                         : Phase::Move,
                                e.tfinger.fingerId);
      if (!type) break;
      int pw = 1, ph = 1;
      SDL_GetRendererOutputSize(sdl_, &pw, &ph);
      pointer(*type, e.tfinger.x * pw, e.tfinger.y * ph);
      break;
    }
    default:
      if (e.type == userEvents_) {
        if (audio_.runEnded(static_cast<rt::ChannelId>(e.user.code))) {
          rt::Event done{rt::EventType::SoundComplete};
          done.channel = static_cast<rt::ChannelId>(e.user.code);
          game_.stage().post(std::move(done));
        }
      } else if (e.type == userEvents_ + 1) {
        game_.stage().post(rt::Event{rt::EventType::Reachable});
      }
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (int status = parseOptions(argc, argv, opt)) return status < 0 ? 0 : status;
  if (!opt.exportFile.empty() || !opt.importFile.empty()) return moveHouse(opt);

  // Our own handlers leave in order; SDL's would only queue a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, settings::kGameTitle);
  desktop::nameWindowClass(settings::kDesktopId);
  std::string noDisplay = openVideo();
  if (!noDisplay.empty()) {
    std::fprintf(stderr, "no display: %s\n", noDisplay.c_str());
    SDL_Quit();
    return 1;
  }
  desktop::installLeaveSignals();
  desktop::StderrLog log;

  host::GameData data;
  if (host::StartupFault fault = host::loadGame(data, platform::assetDir()); fault.any()) {
    if (!fault.unreadable.empty())
      std::fprintf(stderr, "whiskerhouse: %s\n", fault.unreadable.c_str());
    for (const auto& f : fault.faults) std::fprintf(stderr, "whiskerhouse: %s\n", f.c_str());
    SDL_Quit();
    return 1;
  }

  std::string noPrefs;
  desktop::RememberedWindow remembered(saveDir(noPrefs), opt.windowAsked);
  SDL_Window* window =
      remembered.open(settings::kGameTitle, opt.windowW, opt.windowH,
                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN,
                      platform::assetDir() + "/icons/whiskerhouse.svg");
  if (!window) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* sdl = makeRenderer(window, log);
  if (!sdl) {
    std::fprintf(stderr, "no display: can't draw in the window: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  curl_global_init(CURL_GLOBAL_DEFAULT);
  int status = 0;
  {
    Shell shell(std::move(opt), window, sdl, data);
    if (shell.saveInUse()) {
      // Shown once the save is known to be this game's: a second start shows the box alone.
      std::fprintf(stderr, "%s\n", platform::kSaveInUse);
      desktop::tellPlayer(nullptr, platform::kSaveInUse, log);
    } else {
      SDL_ShowWindow(window);
      status = shell.run();
      if (std::string why; !remembered.keep(why))
        log.debug("the window's place is not kept: " + why);
    }
  }
  curl_global_cleanup();
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
