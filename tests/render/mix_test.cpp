// Pixels mixed on the CPU for the software renderer: the fast paths give the plain C path's
// pixels exactly, and both stay within SDL's own blend of the same pixels.
#ifdef WH_HAVE_RENDERER

#include "render/mix.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// A w x h image of 32-bit pixels with rows padded, as surfaces and cairo pad them.
struct Image {
  int w, h, stride;
  std::vector<uint32_t> px;
  Image(int w_, int h_) : w(w_), h(h_), stride(w_ + 3), px(static_cast<size_t>(stride) * h_) {}
  render::Rows rows() { return {reinterpret_cast<uint8_t*>(px.data()), stride * 4}; }
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * stride + x]; }
};

// Art-like pixels: runs of clear and of opaque pixels, and edges of every alpha between.
Image art(int w, int h, unsigned seed) {
  Image img(w, h);
  std::mt19937 rng(seed);
  for (uint32_t& p : img.px) {
    uint32_t a = 0;
    switch (rng() % 4) {
      case 0:
        a = 0;
        break;
      case 1:
        a = 255;
        break;
      default:
        a = rng() % 256;
    }
    p = (a << 24) | (rng() & 0xFFFFFF);
  }
  return img;
}

Image ground(int w, int h, unsigned seed) {
  Image img = art(w, h, seed);
  for (uint32_t& p : img.px) p |= 0xFF000000u;
  return img;
}

int farthest(const Image& a, const Image& b, int w, int h) {
  int most = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>((a.at(x, y) >> shift) & 0xFF) -
                                       static_cast<int>((b.at(x, y) >> shift) & 0xFF)));
  return most;
}

class Mix : public ::testing::Test {
 protected:
  void TearDown() override { render::mixForceScalar(false); }
};

TEST_F(Mix, FastPathsGiveThePlainPathsPixels) {
  // Each mix done on two copies of a ground, the fast way and the plain way, compared at once
  // (an opaque fill or copy after it would hide what it did).
  auto both = [](Image& fast, Image& plain, const auto& mix) {
    mix(fast);
    render::mixForceScalar(true);
    mix(plain);
    render::mixForceScalar(false);
    return fast.px == plain.px;
  };
  // Widths round the vector lengths, and the alphas where rounding turns.
  for (int w : {1, 3, 4, 7, 8, 9, 17, 61}) {
    for (int alpha : {255, 254, 128, 127, 1}) {
      SCOPED_TRACE(::testing::Message()
                   << render::mixPath() << ", " << w << " wide, alpha " << alpha);
      const auto a = static_cast<uint8_t>(alpha);
      Image src = art(w, 5, static_cast<unsigned>(w * 7 + alpha));
      Image opaque = ground(w, 5, static_cast<unsigned>(w + alpha));
      const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0x3C4670;
      Image fast = ground(w, 5, 99), plain = fast;
      for (bool flip : {false, true}) {
        EXPECT_TRUE(both(fast, plain,
                         [&](Image& d) { render::mixOver(d.rows(), src.rows(), w, 5, a, flip); }))
            << "over, flipped " << flip;
        EXPECT_TRUE(both(fast, plain,
                         [&](Image& d) { render::mixCopy(d.rows(), opaque.rows(), w, 5, flip); }))
            << "copy, flipped " << flip;
      }
      EXPECT_TRUE(both(fast, plain, [&](Image& d) { render::mixFill(d.rows(), w, 5, colour); }))
          << "fill";
    }
  }
}

// SDL's software renderer drawing the same source over the same ground.
struct SdlCanvas {
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  SdlCanvas(Image& ground)
      : surface(SDL_CreateRGBSurfaceWithFormatFrom(ground.px.data(), ground.w, ground.h, 32,
                                                   ground.stride * 4, SDL_PIXELFORMAT_ARGB8888)),
        sdl(SDL_CreateSoftwareRenderer(surface)) {}
  ~SdlCanvas() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

TEST_F(Mix, MixesAsSdlBlends) {
  const int w = 64, h = 16;
  Image src = art(w, h, 7);
  for (int alpha : {255, 200, 77}) {
    SCOPED_TRACE(alpha);
    Image ours = ground(w, h, 3), theirs = ours;
    render::mixOver(ours.rows(), src.rows(), w, h, static_cast<uint8_t>(alpha), false);
    {
      SdlCanvas c(theirs);
      SDL_Texture* tex =
          SDL_CreateTexture(c.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
      SDL_UpdateTexture(tex, nullptr, src.px.data(), src.stride * 4);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(alpha));
      SDL_RenderCopy(c.sdl, tex, nullptr, nullptr);
      SDL_RenderPresent(c.sdl);
      SDL_DestroyTexture(tex);
    }
    // SDL divides by 256 and truncates where we divide by 255 and round: at most three
    // levels apart, what the picture suite lets a pixel move.
    EXPECT_LE(farthest(ours, theirs, w, h), 3);

    Image filled = ground(w, h, 5), sdlFilled = filled;
    render::mixFill(filled.rows(), w, h, (static_cast<uint32_t>(alpha) << 24) | 0x3C4670);
    {
      SdlCanvas c(sdlFilled);
      SDL_SetRenderDrawBlendMode(c.sdl, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(c.sdl, 0x3C, 0x46, 0x70, static_cast<Uint8>(alpha));
      SDL_RenderFillRect(c.sdl, nullptr);
      SDL_RenderPresent(c.sdl);
    }
    // SDL's fill truncates both terms of its sum.
    EXPECT_LE(farthest(filled, sdlFilled, w, h), 3);
  }
}

TEST_F(Mix, FlippedReadsTheSourceBottomUpAndClearLeavesTheGround) {
  Image src(2, 2);
  src.px[0] = 0xFFFF0000;               // top left: red
  src.px[1] = 0x00000000;               // top right: clear
  src.px[src.stride] = 0xFF0000FF;      // bottom left: blue
  src.px[src.stride + 1] = 0xFF00FF00;  // bottom right: green
  Image dst = ground(2, 2, 1);
  const uint32_t keep = dst.at(1, 1);
  render::mixOver(dst.rows(), src.rows(), 2, 2, 255, /*flip=*/true);
  EXPECT_EQ(dst.at(0, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.at(1, 0), 0xFF00FF00u);
  EXPECT_EQ(dst.at(0, 1), 0xFFFF0000u);
  EXPECT_EQ(dst.at(1, 1), keep) << "a clear pixel leaves what is under it";
}

}  // namespace

#endif  // WH_HAVE_RENDERER
