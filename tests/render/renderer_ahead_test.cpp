// Art made ahead by the renderer's workers: the frame that shows it rasterises nothing and
// looks exactly as a frame that drew it there and then; what is held stays under the budget.
#ifdef WH_HAVE_RENDERER

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "render/renderer.h"

namespace {

struct Canvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  Canvas(int w, int h) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
  }
  ~Canvas() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::vector<uint8_t> pixels() const {
    const auto* p = static_cast<const uint8_t*>(surface->pixels);
    return {p, p + static_cast<size_t>(surface->pitch) * surface->h};
  }
};

// A room's pieces, one of them mirrored and turned, as the stage would list them.
rt::DrawList room() {
  rt::DrawList list;
  auto add = [&](const char* art, double w, double h, rt::Affine xf) {
    rt::DrawItem item;
    item.art = art;
    item.w = w;
    item.h = h;
    item.xf = xf;
    list.items.push_back(item);
  };
  add("musume/bg_day", 720, 1280, {});
  add("musume/box_off", 176, 150, rt::Affine::translate(100, 700));
  add("fx/sparkle", 72, 72, rt::Affine::make(400, 300, 1.5, -1.5, 20));
  return list;
}

std::vector<rt::ArtNeed> needsOf(const rt::DrawList& list) {
  std::vector<rt::ArtNeed> needs;
  for (const auto& item : list.items)
    needs.push_back({std::string(item.art), item.w * item.xf.scaleX(),
                     item.h * std::fabs(item.xf.scaleY()), 0});
  return needs;
}

// The list drawn settled on a renderer of its own: every item rasterised at its exact size.
std::vector<uint8_t> settledPicture(const rt::DrawList& list, int w, int h) {
  Canvas c(w, h);
  render::Renderer r(c.sdl, platform::assetDir());
  r.draw(list, true);
  SDL_RenderPresent(c.sdl);
  return c.pixels();
}

// One piece of art over the whole stage.
rt::DrawList wholeStage(const char* art) {
  rt::DrawList list;
  rt::DrawItem item;
  item.art = art;
  item.w = 720;
  item.h = 1280;
  list.items.push_back(item);
  return list;
}

TEST(RendererAhead, ArtMadeAheadDrawsAsArtMadeOnTheFrame) {
  const rt::DrawList list = room();
  const std::vector<uint8_t> reference = settledPicture(list, 405, 720);
  // Uploaded between ticks before the frame; or still with the workers when it comes.
  for (bool waitBetweenTicks : {true, false}) {
    SCOPED_TRACE(waitBetweenTicks ? "made ahead" : "frame comes first");
    Canvas c(405, 720);
    render::Renderer r(c.sdl, platform::assetDir());
    r.ahead(needsOf(list));
    if (waitBetweenTicks) {
      while (r.work(5)) {
      }
      EXPECT_EQ(r.stats().madeAhead, 3u);
    }
    uint64_t before = r.stats().rasterised;
    r.draw(list, true);
    SDL_RenderPresent(c.sdl);
    if (waitBetweenTicks) {
      EXPECT_EQ(r.stats().rasterised, before);  // nothing on the frame
    }
    EXPECT_EQ(r.stats().rasterised, 3u);  // and nothing twice
    EXPECT_TRUE(c.pixels() == reference);
  }
}

TEST(RendererAhead, HoldsNoMoreThanTheBudgetOfWhatMayComeNext) {
  Canvas c(1080, 1920);
  render::Renderer r(c.sdl, platform::assetDir());
  const size_t budget = r.textureBudget();
  EXPECT_GE(budget, size_t{1080} * 1920 * 4 * 4);  // a few screens of the output at least
  // Far more full-screen pictures than the budget holds, nearest first.
  std::vector<rt::ArtNeed> needs;
  for (const char* art :
       {"garden/day", "garden/night", "musume/bg_day", "musume/bg_night", "papa/room", "mama/room",
        "mama/room_night", "snackui/board", "snackui/list_window", "capsule/dim", "video/dim",
        "tutorial/bg", "title/bg", "splash/splash1", "splash/splash2"})
    needs.push_back({art, 720, 1280, 1});
  r.ahead(needs);
  while (r.work(5)) {
  }
  EXPECT_LE(r.stats().textureBytes, budget);
  EXPECT_GT(r.stats().textureBytes, budget / 2);
  // The nearest are the ones held: drawing the first needs no raster.
  rt::DrawList list;
  rt::DrawItem item;
  item.art = "garden/day";
  item.w = 720;
  item.h = 1280;
  list.items.push_back(item);
  uint64_t before = r.stats().rasterised;
  r.draw(list, true);
  EXPECT_EQ(r.stats().rasterised, before);
}

TEST(RendererAhead, ArtBesideTheStageIsMadeAheadOnlyWhileTheBudgetLasts) {
  Canvas c(1080, 1920);
  render::Renderer r(c.sdl, platform::assetDir());
  // Rooms side by side, the first on the stage: the stage's clips show them all, so all are
  // needed now, and together they are far more than the budget.
  const char* rooms[] = {"garden/day", "garden/night",  "musume/bg_day",   "musume/bg_night",
                         "papa/room",  "mama/room",     "mama/room_night", "tutorial/bg",
                         "title/bg",   "splash/splash1"};
  rt::DrawList list;
  std::vector<rt::ArtNeed> needs;
  for (size_t i = 0; i < std::size(rooms); ++i) {
    rt::DrawItem item;
    item.art = rooms[i];
    item.w = 720;
    item.h = 1280;
    item.xf = rt::Affine::translate(720.0 * static_cast<double>(i), 0);
    list.items.push_back(item);
    needs.push_back({rooms[i], 720, 1280, 0});
  }
  r.draw(list, true);
  EXPECT_EQ(r.stats().rasterised, 1u) << "only the room on the stage is drawn";
  r.ahead(needs);
  while (r.work(5)) {
  }
  EXPECT_LE(r.stats().textureBytes, r.textureBudget());
  EXPECT_GT(r.stats().rasterised, 2u) << "the rooms beside it are made ahead";
}

TEST(RendererAhead, AFrameThatCannotWaitLeavesTheRasterToTheWorkers) {
  const rt::DrawList list = wholeStage("musume/bg_day");
  const std::vector<uint8_t> reference = settledPicture(list, 1080, 1920);
  Canvas c(1080, 1920);
  render::Renderer r(c.sdl, platform::assetDir());
  r.draw(list, false);
  SDL_RenderPresent(c.sdl);
  // The frame rasterised nothing itself: what it showed, if anything, came from the workers.
  EXPECT_EQ(r.stats().rasterised, r.stats().madeAhead);
  if (r.approximate()) {
    while (r.exactPending()) r.work(5);
    r.draw(list, true);
    SDL_RenderPresent(c.sdl);
  }
  EXPECT_FALSE(r.approximate());
  EXPECT_EQ(r.stats().rasterised, 1u);
  EXPECT_EQ(r.stats().madeAhead, 1u);  // the exact one, from the workers
  EXPECT_EQ(r.stats().textureBytes, size_t{1080} * 1920 * 4);
  EXPECT_TRUE(c.pixels() == reference);
}

TEST(RendererAhead, APlainDimIsFilledNotRasterised) {
  Canvas c(405, 720);
  render::Renderer r(c.sdl, platform::assetDir());
  r.draw(wholeStage("menu/dim"), true);  // #3B2A25 at 0.4 over the whole stage
  SDL_RenderPresent(c.sdl);
  EXPECT_EQ(r.stats().rasterised, 0u);
  EXPECT_EQ(r.stats().textureBytes, 0u);
  // Over the cream stage (#FFF6E9), as the raster would blend.
  const auto* px = static_cast<const uint32_t*>(c.surface->pixels);
  uint32_t mid = px[360 * c.surface->pitch / 4 + 200];
  auto near = [](uint32_t v, double over, double under) {
    double want = over * 0.4 + under * 0.6;
    return std::fabs(static_cast<double>(v & 0xFF) - want) <= 2;
  };
  EXPECT_TRUE(near(mid >> 16, 0x3B, 0xFF)) << std::hex << mid;
  EXPECT_TRUE(near(mid >> 8, 0x2A, 0xF6)) << std::hex << mid;
  EXPECT_TRUE(near(mid, 0x25, 0xE9)) << std::hex << mid;
}

}  // namespace

#endif
