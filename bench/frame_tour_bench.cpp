// A tour of every screen and state, in real time, on the desktop's renderer: what each drawn
// frame costs and how much memory the process holds, beside the floor of the same run.
//
//   frame_tour_bench                 both sizes, the tour and the floor, as a markdown table
//   frame_tour_bench --size 1080x1920 --tour|--floor N   one run, one line of figures (N frames)
//
// The tour plays the picture suite's states (tests/pictures/states/*.script) one after
// another on one renderer (SDL's software renderer into a surface of the given size), paced
// as the desktop paces the game: a tick every 1/60 s, the frame drawn only when the stage
// changed, and the time until the next tick given to the renderer's ahead work, as the
// shell's loop gives it. Played as a person would: `advance S` lets S seconds pass tick by
// tick, and a finger waits half a second before it taps. A frame's time is its tick, draw
// and present; the first frame of each start (the window's first picture, which nothing can
// be ahead of) is counted apart. The floor draws one full-screen texture per frame, as many frames,
// on a bare renderer. Peak RSS is the most the process held after any state (and overall).
#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "headless/driver.h"
#include "render/renderer.h"
#include "runtime/art_ahead.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kStates = fs::path(WH_ASSET_DIR) / "../tests/pictures/states";
constexpr double kTickMs = 1000.0 / 60;
constexpr int kThinkTicks = 30;
constexpr double kWorkSliceMs = 4;

double nowMs() {
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

double rssMb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> expand(const fs::path& script, int depth = 0) {
  std::istringstream in(readAll(script));
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("include ", 0) == 0 && depth < 4) {
      auto inc = expand(kStates / (line.substr(8) + ".inc"), depth + 1);
      out.insert(out.end(), inc.begin(), inc.end());
    } else if (!line.empty() && line[0] != '#') {
      out.push_back(line);
    }
  }
  return out;
}

// The output: SDL's software renderer drawing into a surface of the window's size.
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Sdl = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;
struct Canvas {
  Surface surface;
  Sdl owner;
  SDL_Renderer* sdl;
  Canvas(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
                &SDL_FreeSurface),
        owner(SDL_CreateSoftwareRenderer(surface.get()), &SDL_DestroyRenderer),
        sdl(owner.get()) {}
};

struct Figures {
  std::vector<double> frames;
  std::vector<double> starts;  // each start's first frame: nothing can be ahead of it
  double peakAfterState = 0;
};

// The shell's loop between two ticks: ahead work while there is time and work, else sleep.
class Pace {
 public:
  explicit Pace(render::Renderer* r) : renderer_(r), next_(nowMs()) {}
  void untilTick() {
    next_ += kTickMs;
    for (;;) {
      double left = next_ - nowMs();
      if (left <= 0) break;
      // As the shell's loop: a slice of ahead work at a time, sleep once there is none.
      if (renderer_ && renderer_->work(std::min(left, kWorkSliceMs))) continue;
      left = next_ - nowMs();
      if (left <= 0) break;
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
    }
    if (nowMs() - next_ > 100) next_ = nowMs();
  }

 private:
  render::Renderer* renderer_;
  double next_;
};

Figures tour(int w, int h) {
  Canvas canvas(w, h);
  render::Renderer renderer(canvas.sdl, WH_ASSET_DIR, [](const std::string&) {});
  renderer.drawInto(canvas.surface.get());
  Pace pace(&renderer);
  if (std::getenv("WH_TOUR_VERBOSE"))
    std::fprintf(stderr, "before the tour: rss %.1f MB\n", rssMb());
  Figures fig;
  rt::DrawList list;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kStates))
    if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  // WH_TOUR_ONLY=NAME plays one state, to look at it; NAME,NAME,... those, in that order (one
  // state again and again shows what it leaves behind).
  if (const char* only = std::getenv("WH_TOUR_ONLY")) {
    names.clear();
    std::istringstream in(only);
    for (std::string n; std::getline(in, n, ',');) names.push_back(n);
  }
  for (const std::string& name : names) {
    double stateStart = nowMs();
    size_t firstFrame = fig.frames.size();
    headless::Driver driver;
    rt::ArtAhead ahead;
    double tickStart = 0;
    auto look = [&](bool drawn) {
      rt::Stage& stage = driver.stage();
      uint64_t rasterisedBefore = renderer.stats().rasterised;
      uint64_t aheadBefore = renderer.stats().madeAhead;
      double drawStart = nowMs();
      auto tell = [&](const char* what) {
        if (!std::getenv("WH_TOUR_VERBOSE") || fig.frames.back() <= 20) return;
        const auto& st = renderer.stats();
        std::fprintf(
            stderr,
            "  slow %s frame %zu: %.1f ms (draw %.1f), %llu rasters here, %llu from the workers\n",
            what, fig.frames.size(), fig.frames.back(), nowMs() - drawStart,
            static_cast<unsigned long long>(st.rasterised - rasterisedBefore),
            static_cast<unsigned long long>(st.madeAhead - aheadBefore));
      };
      if (drawn && stage.changed()) {
        stage.buildDrawList(list);
        renderer.draw(list, false);
        SDL_RenderPresent(canvas.sdl);
        stage.clearChanged();
        fig.frames.push_back(nowMs() - tickStart);
        tell("changed");
      } else if (renderer.approximate() && !renderer.exactPending()) {
        renderer.drawResting(list);
        SDL_RenderPresent(canvas.sdl);
        fig.frames.push_back(nowMs() - tickStart);
        tell("settled");
      }
      if (ahead.update(stage)) {
        renderer.ahead(ahead.needs());
        if (std::getenv("WH_TOUR_NEEDS")) {
          double mb = 0;
          std::fprintf(stderr, "-- needs at frame %zu\n", fig.frames.size());
          for (const auto& n : ahead.needs()) {
            mb += n.w * n.h * 4 * (w / 720.0) * (w / 720.0) / 1048576.0;
            std::fprintf(stderr, "  %d %s %.0fx%.0f %.1f\n", n.distance, n.art.c_str(), n.w, n.h,
                         mb);
          }
        }
      }
    };
    auto tick = [&](double advanceS) {
      pace.untilTick();
      tickStart = nowMs();
      if (advanceS != 0) driver.clock().advanceSeconds(advanceS);
      driver.run("tick");
      look(true);
    };
    try {
      for (const std::string& line : expand(kStates / (name + ".script"))) {
        std::istringstream words(line);
        std::string cmd;
        words >> cmd;
        if (cmd == "tick") {
          int n = 1;
          words >> n;
          for (int i = 0; i < n; ++i) tick(0);
        } else if (cmd == "advance") {
          double s = 0;
          words >> s;
          int n = std::max(1, static_cast<int>(std::lround(s * 60)));
          for (int i = 0; i < n; ++i) tick(s / n);
        } else if (cmd == "start") {
          tickStart = nowMs();
          driver.run(line);
          look(true);  // the shell draws the first frame before the first tick
          if (!fig.frames.empty()) {
            fig.starts.push_back(fig.frames.back());
            fig.frames.pop_back();
          }
        } else {
          if (driver.started() &&
              (cmd == "tap" || cmd == "tapxy" || cmd == "press" || cmd == "swipe" || cmd == "back"))
            for (int i = 0; i < kThinkTicks; ++i) tick(0);
          driver.run(line);
        }
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
    }
    fig.peakAfterState = std::max(fig.peakAfterState, rssMb());
    if (std::getenv("WH_TOUR_VERBOSE"))
      std::fprintf(
          stderr,
          "%s: %zu frames, worst %.1f ms, %.0f ms, textures %.1f MB, text %.1f MB in %zu lines, "
          "%zu faces, heap %.1f MB in use %.1f free %.1f mapped, rss %.1f MB\n",
          name.c_str(), fig.frames.size(),
          *std::max_element(fig.frames.begin() + static_cast<long>(firstFrame), fig.frames.end()),
          nowMs() - stateStart, static_cast<double>(renderer.stats().textureBytes) / 1048576.0,
          static_cast<double>(renderer.stats().textBytes) / 1048576.0, renderer.textLines(),
          renderer.stats().fonts, mallinfo2().uordblks / 1048576.0,
          mallinfo2().fordblks / 1048576.0, mallinfo2().hblkhd / 1048576.0, rssMb());
  }
  return fig;
}

Figures floorRun(int w, int h, size_t frames) {
  Canvas canvas(w, h);
  Pace pace(nullptr);
  SDL_Texture* tex =
      SDL_CreateTexture(canvas.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0xFFFFF6E9);
  SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  Figures fig;
  for (size_t i = 0; i < frames; ++i) {
    pace.untilTick();
    double t = nowMs();
    SDL_RenderCopy(canvas.sdl, tex, nullptr, nullptr);
    SDL_RenderPresent(canvas.sdl);
    fig.frames.push_back(nowMs() - t);
  }
  SDL_DestroyTexture(tex);
  fig.peakAfterState = rssMb();
  return fig;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

std::string line(const Figures& f) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%zu %.2f %.2f %.2f %.2f %.1f %.1f", f.frames.size(),
                percentile(f.frames, 0.5), percentile(f.frames, 0.99),
                f.frames.empty() ? 0.0 : *std::max_element(f.frames.begin(), f.frames.end()),
                f.starts.empty() ? 0.0 : *std::max_element(f.starts.begin(), f.starts.end()),
                f.peakAfterState, peakRssMb());
  return buf;
}

// Runs this program once more with `args` and returns what it printed.
std::string runSelf(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    std::vector<char*> argv;
    static std::string self = fs::read_symlink("/proc/self/exe").string();
    argv.push_back(self.data());
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(self.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int w = 0, h = 0;
  bool isTour = false, isFloor = false;
  size_t frames = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &w, &h);
    if (a == "--tour") isTour = true;
    if (a == "--floor" && i + 1 < argc) {
      isFloor = true;
      frames = std::strtoul(argv[++i], nullptr, 10);
    }
  }
  if (isTour || isFloor) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Init(SDL_INIT_VIDEO);
    Figures f = isTour ? tour(w, h) : floorRun(w, h, frames);
    std::printf("%s\n", line(f).c_str());
    SDL_Quit();
    return 0;
  }
  std::printf(
      "| size | run | frames | p50 ms | p99 ms | max ms | first frame of a start, max ms | RSS "
      "after any state MB | peak RSS MB |\n|---|---|---|---|---|---|---|---|---|\n");
  for (const char* size : {"405x720", "1080x1920"}) {
    std::string t = runSelf({"--size", size, "--tour"});
    size_t n = std::strtoul(t.c_str(), nullptr, 10);
    std::string f = runSelf({"--size", size, "--floor", std::to_string(n)});
    for (auto [what, text] : {std::pair{"tour", t}, std::pair{"floor", f}}) {
      std::istringstream in(text);
      std::string v;
      std::printf("| %s | %s |", size, what);
      while (in >> v) std::printf(" %s |", v.c_str());
      std::printf("\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
