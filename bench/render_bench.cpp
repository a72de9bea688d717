// What drawing costs on SDL's software renderer (the slowest the desktop game uses): one full
// redraw of a screen whose art is already rasterised, as an animating screen pays each tick,
// the title's first showing, rasterising included, and one layer over the whole output. At 60 ticks
// a second a redraw of T ms costs T * 6 % of one core.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "headless/driver.h"
#include "render/mix.h"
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

// The third argument: 1 mixes art into the surface (as the desktop's software window does),
// 0 leaves every pixel to SDL.
void BM_Redraw(benchmark::State& state) {
  Canvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  render::Renderer renderer(canvas.sdl, WH_ASSET_DIR);
  if (state.range(2)) renderer.drawInto(canvas.surface);
  const auto& frames = title().frames;
  for (const auto& f : frames) renderer.draw(f, true);
  size_t i = 0;
  for (auto _ : state) {
    renderer.draw(frames[i++ % frames.size()]);
    SDL_RenderPresent(canvas.sdl);
  }
  state.counters["items"] = static_cast<double>(frames.back().items.size());
}
BENCHMARK(BM_Redraw)
    ->ArgsProduct({{405}, {720}, {0, 1}})
    ->ArgsProduct({{1080}, {1920}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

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
// copied, a see-through one blended, a see-through colour filled (a dim) — by SDL, and the
// three mixed here (render/mix.h) from a cairo surface, as the renderer's rasters are.
void BM_WholeLayer(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  enum {
    kCopy,
    kBlend,
    kFill,
    kMixBlend,
    kMixFill,
    kMixCopy
  } how = static_cast<decltype(kCopy)>(state.range(2));
  Canvas canvas(w, h);
  SDL_Texture* tex =
      SDL_CreateTexture(canvas.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  uint8_t* data = cairo_image_surface_get_data(pixels);
  const int stride = cairo_image_surface_get_stride(pixels);
  for (int y = 0; y < h; ++y)
    std::fill_n(reinterpret_cast<uint32_t*>(data + static_cast<long>(y) * stride), w, 0x803C4670u);
  SDL_UpdateTexture(tex, nullptr, data, stride);
  SDL_SetTextureBlendMode(tex, how == kCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(canvas.sdl, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(canvas.sdl, 0x3C, 0x46, 0x70, 0x80);
  SDL_Rect all{0, 0, w, h};
  render::Rows out{static_cast<uint8_t*>(canvas.surface->pixels), canvas.surface->pitch};
  render::Rows layer{data, stride};
  for (auto _ : state) {
    switch (how) {
      case kFill:
        SDL_RenderFillRect(canvas.sdl, &all);
        break;
      case kMixBlend:
        render::mixOver(out, layer, w, h, 255, false);
        break;
      case kMixFill:
        render::mixFill(out, w, h, 0x803C4670);
        break;
      case kMixCopy:
        render::mixCopy(out, layer, w, h, false);
        break;
      default:
        SDL_RenderCopy(canvas.sdl, tex, nullptr, &all);
    }
    SDL_RenderFlush(canvas.sdl);
  }
  SDL_DestroyTexture(tex);
  cairo_surface_destroy(pixels);
  const char* labels[] = {"opaque copy",        "see-through texture", "dim fill",
                          "see-through, mixed", "dim, mixed",          "opaque, mixed"};
  state.SetLabel(labels[how]);
}
BENCHMARK(BM_WholeLayer)
    ->ArgsProduct({{1080}, {1920}, {0, 1, 2, 3, 4, 5}})
    ->ArgsProduct({{405}, {720}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
