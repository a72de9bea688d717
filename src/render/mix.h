// Mixing pixels into an opaque 32-bit surface on the CPU, for the software renderer: SDL's
// own blits mix a pixel at a time, these eight (AVX2) or four (SSE2) at a time, and skip runs
// that are clear or opaque.
//
// Pixels are native-endian 0xAARRGGBB words with straight (not premultiplied) alpha, as
// straightenAlpha() leaves them; the surface is opaque and stays so (its alpha byte is set).
// The results are those of SDL_BLENDMODE_BLEND rounded to the nearest level: within one
// level of SDL's own.
#pragma once

#include <cstdint>

namespace render {

// Rows of 32-bit pixels, `stride` bytes apart.
struct Rows {
  uint8_t* data = nullptr;
  int stride = 0;
  uint32_t* row(int y) const {
    return reinterpret_cast<uint32_t*>(data + static_cast<long>(y) * stride);
  }
};

// `src` (w x h) over `dst`, its alpha multiplied by `alpha`. With `flip` the source's last
// row lands on the first.
void mixOver(const Rows& dst, const Rows& src, int w, int h, uint8_t alpha, bool flip);
// An opaque `src` at full alpha: copied.
void mixCopy(const Rows& dst, const Rows& src, int w, int h, bool flip);
// One straight-alpha colour over w x h pixels of `dst`.
void mixFill(const Rows& dst, int w, int h, uint32_t argb);

// Which code mixes: "avx2", "sse2" or "scalar" (what this machine runs).
const char* mixPath();
// Mixes with plain C from now on: the tests compare the paths.
void mixForceScalar(bool on);

}  // namespace render
