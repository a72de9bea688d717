// Pixel conversions between cairo's output and what SDL blends.
#pragma once

#include <cstdint>

namespace render {

// Turns cairo's premultiplied ARGB32 (native-endian 0xAARRGGBB words, rows `stride` bytes
// apart) into straight alpha in place, the form SDL_BLENDMODE_BLEND expects on every
// renderer, the software one included. Fully transparent pixels a few steps from the art take
// its colour: a filtered (scaled or rotated) draw mixes them into the edge, and black there
// would give the art a dark fringe. Returns true when every pixel is opaque.
bool straightenAlpha(uint8_t* pixels, int w, int h, int stride);

}  // namespace render
