// The renderer on SDL's software renderer, drawing into a surface: where things land in the
// letterbox, what edges look like, what a missing file does, and the headless shot.
#ifdef WH_HAVE_RENDERER

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "headless/driver.h"
#include "platform/assets.h"
#include "platform/temp_dir.h"
#include "render/pixels.h"
#include "render/renderer.h"
#include "runtime/draw_list.h"

namespace {

using testing_support::TempDir;

constexpr uint32_t kCream = 0xFFF6E9, kCocoa = 0x3B2A25;

TEST(StraightenAlpha, UndoesPremultiplyAndGivesClearPixelsTheirNeighboursColour) {
  // Row: clear, half-covered red (premultiplied 0x80800000), opaque blue.
  uint32_t px[3] = {0x00000000, 0x80800000, 0xFF0000FF};
  render::straightenAlpha(reinterpret_cast<uint8_t*>(px), 3, 1, sizeof px);
  EXPECT_EQ(px[1], 0x80FF0000u);
  EXPECT_EQ(px[0] >> 24, 0u) << "still clear";
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u) << "clear pixel next to red takes red, not black";

  // A scaled and turned draw filters twice: three clear pixels out still take the colour.
  uint32_t line[5] = {0xFF00FF00, 0, 0, 0, 0};
  render::straightenAlpha(reinterpret_cast<uint8_t*>(line), 5, 1, sizeof line);
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(line[x], 0x0000FF00u) << x;
  EXPECT_EQ(line[4], 0u) << "far from the art nothing is written";
}

// A software renderer drawing into a surface of the given output size, with art from a
// folder of its own; the parameter: the renderer mixes art into the surface itself (as the
// desktop's software window does) rather than leaving every pixel to SDL.
class RenderTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { resize(600, 800); }
  void TearDown() override {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  void resize(int w, int h) {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<render::Renderer>(
        sdl_, dir_.path(), [this](const std::string& line) { log_.push_back(line); });
    if (GetParam()) renderer_->drawInto(surface_);
  }

  void writeArt(const std::string& id, const std::string& svg) {
    std::filesystem::create_directories(dir_ / "art");
    std::ofstream(dir_ / ("art/" + id + ".svg")) << svg;
  }

  static std::string square(const std::string& fill) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
           "<rect width='100' height='100' fill='" +
           fill + "'/></svg>";
  }

  rt::DrawItem art(const std::string& id, double w, double h, rt::Affine xf, double alpha = 1) {
    ids_.push_back(id);
    rt::DrawItem item;
    item.kind = rt::DrawItem::Kind::Art;
    item.art = ids_.back();
    item.w = w;
    item.h = h;
    item.xf = xf;
    item.alpha = alpha;
    return item;
  }

  void draw(std::vector<rt::DrawItem> items, bool settle = false) {
    rt::DrawList list;
    list.items = std::move(items);
    renderer_->draw(list, settle);
    SDL_RenderPresent(sdl_);
  }

  uint32_t pixel(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }

  // Output pixels of the stage point (sx, sy).
  void at(double sx, double sy, int& x, int& y) const {
    host::Letterbox lb = host::Letterbox::fit(surface_->w, surface_->h);
    double ox, oy;
    lb.toOutput(sx, sy, ox, oy);
    x = static_cast<int>(ox);
    y = static_cast<int>(oy);
  }
  uint32_t stagePixel(double sx, double sy) const {
    int x, y;
    at(sx, sy, x, y);
    return pixel(x, y);
  }

  TempDir dir_;
  std::deque<std::string> ids_;  // keeps the items' string views alive
  std::vector<std::string> log_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<render::Renderer> renderer_;
};

TEST_P(RenderTest, BarsAreCocoaTheStageCreamAndArtStaysInsideTheStage) {
  writeArt("red", square("#ff0000"));
  // Half of it lies left of the stage, where the bar is.
  draw({art("red", 100, 100, rt::Affine::translate(-50, 600))});
  EXPECT_EQ(pixel(10, 400), kCocoa);
  EXPECT_EQ(pixel(590, 400), kCocoa);
  EXPECT_EQ(pixel(300, 10), kCream);
  EXPECT_EQ(stagePixel(20, 650), 0xFF0000u);
  int x, y;
  at(-20, 650, x, y);
  EXPECT_EQ(pixel(x, y), kCocoa) << "art does not spill into the bar";
}

TEST_P(RenderTest, ArtLandsWhereItsTransformPutsIt) {
  // Left half red, right half blue.
  writeArt("halves",
           "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
           "<rect width='50' height='100' fill='#ff0000'/>"
           "<rect x='50' width='50' height='100' fill='#0000ff'/></svg>");
  // A red block in the top right of a mostly clear box (held as its visible box only), and a
  // see-through tint under a blue block (the tint filled, the block rasterised).
  writeArt("corner",
           "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
           "<rect x='60' y='10' width='30' height='30' fill='#ff0000'/></svg>");
  writeArt("tinted",
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
           "viewBox=\"0 0 100 100\">\n<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" "
           "fill=\"#000000\" opacity=\"0.5\"/>\n<rect x=\"40\" y=\"40\" width=\"20\" "
           "height=\"20\" fill=\"#0000ff\"/>\n</svg>");
  // Cream under half-black, as a whole raster of the tint would blend it.
  constexpr uint32_t kTinted = 0x807B75;
  auto near = [](uint32_t got, uint32_t want) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((got >> shift) & 0xFF) -
                   static_cast<int>((want >> shift) & 0xFF)) > 2)
        return false;
    return true;
  };
  struct Case {
    const char* what;
    rt::Affine xf;
    double redX, redY, blueX, blueY;  // stage points inside each half
    double blockX, blockY;            // inside the corner's block
    double clearX, clearY;            // inside its box, outside the block
  } cases[] = {
      {"placed", rt::Affine::make(100, 100, 1, 1, 0), 125, 150, 175, 150, 175, 125, 120, 180},
      {"scaled", rt::Affine::make(100, 100, 2, 2, 0), 150, 200, 250, 200, 250, 150, 140, 300},
      {"mirrored", rt::Affine::make(300, 100, -1, 1, 0), 275, 150, 225, 150, 225, 125, 280, 180},
      {"upside down", rt::Affine::make(100, 300, 1, -1, 0), 125, 250, 175, 250, 175, 275, 120, 220},
      // A quarter turn clockwise: the left half is now on top.
      {"rotated", rt::Affine::make(300, 100, 1, 1, 90), 250, 125, 250, 175, 275, 175, 220, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    draw({art("halves", 100, 100, c.xf)});
    EXPECT_EQ(stagePixel(c.redX, c.redY), 0xFF0000u);
    EXPECT_EQ(stagePixel(c.blueX, c.blueY), 0x0000FFu);
    draw({art("corner", 100, 100, c.xf)}, /*settle=*/true);
    EXPECT_EQ(stagePixel(c.blockX, c.blockY), 0xFF0000u);
    EXPECT_EQ(stagePixel(c.clearX, c.clearY), kCream);
    draw({art("tinted", 100, 100, c.xf)}, /*settle=*/true);
    double x = 0, y = 0;
    c.xf.apply(50, 50, x, y);
    EXPECT_EQ(stagePixel(x, y), 0x0000FFu) << "the block over its tint";
    c.xf.apply(10, 90, x, y);
    EXPECT_TRUE(near(stagePixel(x, y), kTinted)) << std::hex << stagePixel(x, y);
  }
  // Faded: half red over the cream.
  draw({art("halves", 100, 100, rt::Affine::make(100, 100, 1, 1, 0), 0.5)});
  EXPECT_TRUE(near(stagePixel(125, 150), 0xFF7B74)) << std::hex << stagePixel(125, 150);
  EXPECT_EQ(renderer_->stats().mixed > 0, GetParam()) << "who drew the placed art";
  // Only the corner's block and its margin are held: a sixth of the whole at most.
  resize(1080, 1920);
  draw({art("corner", 720, 1280, {})}, /*settle=*/true);
  EXPECT_LT(renderer_->stats().textureBytes, 1080u * 1920 * 4 / 6);
  EXPECT_EQ(stagePixel(540, 200), 0xFF0000u);
}

TEST_P(RenderTest, WhatCannotBeSeenIsNotRasterisedUnderAWholeStagePictureOrBesideTheStage) {
  writeArt("page", square("#ff0000"));
  writeArt("under", square("#0000ff"));
  writeArt("over", square("#00ff00"));
  draw({art("page", 100, 100, rt::Affine::make(0, 0, 7.2, 12.8, 0))}, /*settle=*/true);
  uint64_t made = renderer_->stats().rasterised;
  draw({art("under", 100, 100, rt::Affine::translate(50, 50)),
        art("page", 100, 100, rt::Affine::make(0, 0, 7.2, 12.8, 0)),
        art("over", 100, 100, rt::Affine::translate(300, 300))},
       /*settle=*/true);
  EXPECT_EQ(renderer_->stats().rasterised, made + 1) << "only what shows over the page";
  EXPECT_EQ(stagePixel(100, 100), 0xFF0000u);
  EXPECT_EQ(stagePixel(350, 350), 0x00FF00u);
  // The room beside the one shown, a stage's width to the right.
  draw({art("under", 100, 100, rt::Affine::translate(720, 50))}, /*settle=*/true);
  EXPECT_EQ(renderer_->stats().rasterised, made + 1) << "nothing of it is on the stage";
  // Seen through, the page hides nothing; short of an edge, the stage shows beside it.
  draw({art("under", 100, 100, rt::Affine::translate(50, 50)),
        art("page", 100, 100, rt::Affine::make(0, 0, 7.2, 12.8, 0), 0.5)},
       /*settle=*/true);
  EXPECT_NE(stagePixel(100, 100), 0xFF0000u) << "blue under the half-seen page";
  draw({art("page", 100, 100, rt::Affine::make(0, 0, 7.1, 12.8, 0))}, /*settle=*/true);
  EXPECT_EQ(stagePixel(715, 100), kCream);
}

TEST_P(RenderTest, TextLinesStayWithinTheirBudgetOnceTheyAreNoLongerShown) {
  rt::TextStyle style;
  style.size = 60;
  style.color = 0x3B2A25;
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i)
    lines.push_back("A long line of the tutorial, number " + std::to_string(i));
  size_t most = 0;
  for (const std::string& line : lines) {
    rt::DrawItem item;
    item.kind = rt::DrawItem::Kind::Text;
    item.text = line;
    item.style = &style;
    item.w = 700;
    item.h = 100;
    draw({item});
    most = std::max(most, renderer_->stats().textBytes);
  }
  EXPECT_LE(most, size_t{4} << 20);
  EXPECT_EQ(renderer_->stats().textRuns, 300u);
}

TEST_P(RenderTest, EdgesHaveNoDarkFringe) {
  // A red disc on a clear ground: every mix of it with cream keeps red at full.
  writeArt("disc",
           "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
           "<circle cx='50' cy='50' r='40' fill='#ff0000'/></svg>");
  draw({art("disc", 100, 100, rt::Affine::make(50, 50, 1, 1, 0)),
        art("disc", 100, 100, rt::Affine::make(300, 100, 1.37, 0.8, 33)),
        art("disc", 100, 100, rt::Affine::make(100, 400, 1, 1, 0), 0.5)});
  // Ask for a stand-in too: the next frame draws it bigger, as a scale animation does.
  draw({art("disc", 100, 100, rt::Affine::make(100, 600, 1.1, 1.1, 0))});
  ASSERT_TRUE(renderer_->approximate());
  draw({art("disc", 100, 100, rt::Affine::make(50, 50, 1, 1, 0)),
        art("disc", 100, 100, rt::Affine::make(300, 100, 1.37, 0.8, 33)),
        art("disc", 100, 100, rt::Affine::make(100, 400, 1, 1, 0), 0.5),
        art("disc", 100, 100, rt::Affine::make(100, 600, 1.05, 1.05, 0))});
  int darkest = 255;
  for (int y = 0; y < surface_->h; ++y)
    for (int x = 75; x < 525; ++x) darkest = std::min<int>(darkest, pixel(x, y) >> 16);
  EXPECT_GE(darkest, 250);
  EXPECT_EQ(stagePixel(100, 100), 0xFF0000u);
}

TEST_P(RenderTest, MissingOrBrokenArtIsLoggedOnceAndDrawsNothing) {
  writeArt("broken", "<svg this is not");
  for (int i = 0; i < 3; ++i) draw({art("nowhere", 720, 1280, {}), art("broken", 720, 1280, {})});
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[0].find("nowhere"), std::string::npos);
  EXPECT_NE(log_[1].find("broken"), std::string::npos);
  for (int y = 0; y < surface_->h; y += 7)
    for (int x = 75; x < 525; x += 7) ASSERT_EQ(pixel(x, y), kCream) << x << "," << y;
}

TEST_P(RenderTest, ArtIsRasterisedOncePerSizeAndAgainWhenTheOutputChanges) {
  writeArt("red", square("#ff0000"));
  for (int i = 0; i < 3; ++i) draw({art("red", 100, 100, {})});
  EXPECT_EQ(renderer_->stats().rasterised, 1u);
  // A scale animation does not rasterise every frame, and comes to rest sharp.
  for (int i = 1; i <= 30; ++i) {
    double s = 1 + i / 60.0;
    draw({art("red", 100, 100, rt::Affine::make(0, 0, s, s, 0))});
  }
  EXPECT_LT(renderer_->stats().rasterised, 15u);
  draw({art("red", 100, 100, rt::Affine::make(0, 0, 1.5, 1.5, 0))}, /*settle=*/true);
  EXPECT_FALSE(renderer_->approximate());
  int x, y;
  at(150, 150, x, y);
  EXPECT_EQ(pixel(x - 1, y - 1), 0xFF0000u);
  EXPECT_EQ(pixel(x + 1, y + 1), kCream) << "exactly 150 stage pixels wide";

  resize(1080, 1920);
  draw({art("red", 100, 100, {})});
  EXPECT_EQ(renderer_->stats().rasterised, 1u) << "a new renderer, a new size";
  EXPECT_EQ(stagePixel(99, 99), 0xFF0000u);
  EXPECT_EQ(stagePixel(101, 101), kCream);
}

TEST_P(RenderTest, TextIsAlignedInItsBoxAndCentredDown) {
  rt::TextStyle style;
  style.size = 40;
  style.color = 0x0000FF;
  // The box spans x 100..600, y 500..700.
  for (rt::TextAlign align : {rt::TextAlign::Left, rt::TextAlign::Right, rt::TextAlign::Center}) {
    SCOPED_TRACE(static_cast<int>(align));
    style.align = align;
    rt::DrawItem item;
    item.kind = rt::DrawItem::Kind::Text;
    item.text = "MMMM";
    item.style = &style;
    item.w = 500;
    item.h = 200;
    item.xf = rt::Affine::translate(100, 500);
    draw({item});
    // The ink's extent in stage pixels.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    host::Letterbox lb = host::Letterbox::fit(surface_->w, surface_->h);
    for (int y = 0; y < surface_->h; ++y)
      for (int x = lb.x; x < lb.x + lb.w; ++x) {
        if (pixel(x, y) == kCream) continue;
        double sx, sy;
        lb.toStage(x, y, sx, sy);
        left = std::min(left, sx), right = std::max(right, sx);
        top = std::min(top, sy), bottom = std::max(bottom, sy);
      }
    ASSERT_LT(left, right) << "no text drawn";
    double ink = right - left;
    EXPECT_GT(ink, 4 * 20.0) << "four glyphs of a 40 px font";
    switch (align) {
      case rt::TextAlign::Left:
        EXPECT_NEAR(left, 100, 8);
        break;
      case rt::TextAlign::Right:
        EXPECT_NEAR(right, 600, 8);
        break;
      case rt::TextAlign::Center:
        EXPECT_NEAR((left + right) / 2, 350, 4);
        break;
    }
    EXPECT_NEAR((top + bottom) / 2, 600, 8) << "vertically centred in the box";
  }
}

INSTANTIATE_TEST_SUITE_P(Output, RenderTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "Mixed" : "BySdl";
                         });

TEST(Shot, WritesTheStageAs720x1280WithNoDisplay) {
  TempDir dir;
  headless::Driver driver;
  driver.run("start");
  driver.run("shot " + (dir / "s.png"));
  cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "s.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 720);
  EXPECT_EQ(cairo_image_surface_get_height(png), 1280);
  // The first splash: more than the bare cream stage.
  const auto* data = cairo_image_surface_get_data(png);
  int stride = cairo_image_surface_get_stride(png);
  int other = 0;
  for (int y = 0; y < 1280; y += 4)
    for (int x = 0; x < 720; x += 4)
      other += (reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF) != kCream;
  EXPECT_GT(other, 100);
  cairo_surface_destroy(png);
}

TEST(Shot, FailsNamingArtThatCannotBeDrawnYetWritesThePicture) {
  // The game's own assets with the first splash taken away.
  TempDir dir;
  namespace fs = std::filesystem;
  fs::copy(platform::assetDir(), dir / "assets", fs::copy_options::recursive);
  fs::remove(dir / "assets/art/splash/splash1.svg");
  headless::DriverOptions o;
  o.assetDir = dir / "assets";
  headless::Driver driver(o);
  driver.run("start");
  try {
    driver.run("shot " + (dir / "s.png"));
    ADD_FAILURE() << "the shot passed with its art missing";
  } catch (const headless::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("splash/splash1 not drawn"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(fs::exists(dir / "s.png")) << "the picture is there to look at";
}

}  // namespace

#endif  // WH_HAVE_RENDERER
