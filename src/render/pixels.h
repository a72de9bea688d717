// Pixel conversions between cairo's output and what SDL blends.
#pragma once

#include <cstdint>

namespace render {

// Turns cairo's premultiplied ARGB32 (native-endian 0xAARRGGBB words, rows `stride` bytes
// apart) into straight alpha in place, the form SDL_BLENDMODE_BLEND expects on every
// renderer, the software one included. Fully transparent pixels a few steps from the art take
// its colour: a filtered (scaled or rotated) draw mixes them into the edge, and black there
// would give the art a dark fringe. Returns true when every pixel is opaque.
// `visible`, when given, is set to the box of the pixels that are not fully transparent (empty
// when none is).
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};
bool straightenAlpha(uint8_t* pixels, int w, int h, int stride, Box* visible = nullptr);

// How far out from the art clear pixels take its colour: a raster cut down to its visible box
// keeps this margin, so filtering at the cut still reads the art's colour.
constexpr int kBleedRings = 3;

}  // namespace render
