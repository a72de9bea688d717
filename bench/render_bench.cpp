// What drawing costs on SDL's software renderer (the slowest the desktop game uses): one full
// redraw of a screen whose art is already rasterised, as an animating screen pays each tick,
// the title's first showing, rasterising included, and one layer over the whole output. At 60 ticks
// a second a redraw of T ms costs T * 6 % of one core.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "headless/driver.h"
#include "render/renderer.h"

namespace {

// The draw lists of the title sequence, frame by frame, from the headless game.
struct TitleFrames {
  headless::Driver driver;
  std::vector<rt::DrawList> frames;
  TitleFrames() {
    driver.script("start\nadvance 2.1\ntick\nadvance 3.1\ntick");
    for (int i = 0; i < 20; ++i) {
      rt::DrawList list;
      driver.stage().buildDrawList(list);
      frames.push_back(std::move(list));
      driver.run("tick");
    }
  }
};

TitleFrames& title() {
  static TitleFrames t;
  return t;
}

struct Canvas {
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  Canvas(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        sdl(SDL_CreateSoftwareRenderer(surface)) {}
  ~Canvas() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

void BM_Redraw(benchmark::State& state) {
  Canvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  render::Renderer renderer(canvas.sdl, WH_ASSET_DIR);
  const auto& frames = title().frames;
  for (const auto& f : frames) renderer.draw(f, true);
  size_t i = 0;
  for (auto _ : state) {
    renderer.draw(frames[i++ % frames.size()]);
    SDL_RenderPresent(canvas.sdl);
  }
  state.counters["items"] = static_cast<double>(frames.back().items.size());
}
BENCHMARK(BM_Redraw)->Args({405, 720})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_TitleFirstShowing(benchmark::State& state) {
  Canvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto& frames = title().frames;
  uint64_t rasters = 0;
  for (auto _ : state) {
    render::Renderer renderer(canvas.sdl, WH_ASSET_DIR);
    for (const auto& f : frames) renderer.draw(f);
    rasters = renderer.stats().rasterised;
  }
  state.counters["rasters"] = static_cast<double>(rasters);
  state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_TitleFirstShowing)
    ->Args({405, 720})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// One layer over the whole output, as the compositing of a frame pays it: an opaque picture
// copied, a see-through one blended, a see-through colour filled (a dim).
void BM_WholeLayer(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  enum { kCopy, kBlend, kFill } how = static_cast<decltype(kCopy)>(state.range(2));
  Canvas canvas(w, h);
  SDL_Texture* tex =
      SDL_CreateTexture(canvas.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0x803C4670);
  SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(tex, how == kCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(canvas.sdl, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(canvas.sdl, 0x3C, 0x46, 0x70, 0x80);
  SDL_Rect all{0, 0, w, h};
  for (auto _ : state) {
    if (how == kFill) {
      SDL_RenderFillRect(canvas.sdl, &all);
    } else {
      SDL_RenderCopy(canvas.sdl, tex, nullptr, &all);
    }
  }
  SDL_DestroyTexture(tex);
  state.SetLabel(how == kCopy ? "opaque copy" : how == kBlend ? "see-through texture" : "dim fill");
}
BENCHMARK(BM_WholeLayer)
    ->ArgsProduct({{1080}, {1920}, {0, 1, 2}})
    ->ArgsProduct({{405}, {720}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
