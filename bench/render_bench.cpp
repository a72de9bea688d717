// What drawing costs on SDL's software renderer (the slowest the desktop game uses): one full
// redraw of a screen whose art is already rasterised, as an animating screen pays each tick,
// and the title's first showing, rasterising included. At 60 ticks a second a redraw of
// T ms costs T * 6 % of one core.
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

}  // namespace

BENCHMARK_MAIN();
