#include "render/pixels.h"

#include <algorithm>
#include <cstddef>

namespace render {

namespace {

inline uint32_t* row(uint8_t* pixels, int stride, int y) {
  return reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
}

}  // namespace

bool straightenAlpha(uint8_t* pixels, int w, int h, int stride) {
  bool opaque = true;
  for (int y = 0; y < h; ++y) {
    uint32_t* p = row(pixels, stride, y);
    for (int x = 0; x < w; ++x) {
      uint32_t v = p[x];
      uint32_t a = v >> 24;
      if (a == 255) continue;
      opaque = false;
      if (a == 0) continue;
      auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      p[x] = (a << 24) | (un((v >> 16) & 0xff) << 16) | (un((v >> 8) & 0xff) << 8) | un(v & 0xff);
    }
  }
  if (opaque) return true;
  // Bleed: only transparent pixels are written and only visible ones are read, so one
  // pass in place is enough.
  for (int y = 0; y < h; ++y) {
    uint32_t* p = row(pixels, stride, y);
    for (int x = 0; x < w; ++x) {
      if (p[x] >> 24) continue;
      uint32_t r = 0, g = 0, b = 0, weight = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        int ny = y + dy;
        if (ny < 0 || ny >= h) continue;
        const uint32_t* q = row(pixels, stride, ny);
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx;
          if (nx < 0 || nx >= w) continue;
          uint32_t v = q[nx];
          uint32_t a = v >> 24;
          if (a == 0) continue;
          r += ((v >> 16) & 0xff) * a;
          g += ((v >> 8) & 0xff) * a;
          b += (v & 0xff) * a;
          weight += a;
        }
      }
      if (weight) {
        p[x] = ((r / weight) << 16) | ((g / weight) << 8) | (b / weight);
      }
    }
  }
  return false;
}

}  // namespace render
