#include "render/pixels.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace render {

namespace {

inline uint32_t* row(uint8_t* pixels, int stride, int y) {
  return reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
}

// kBleedRings: a software draw that is both scaled and rotated filters twice (a scaled copy,
// then the turn): at a stand-in's 1.5× a visible pixel reaches three texels out.

// Gives clear pixels near visible ones the visible ones' colour, ring by ring: the first ring
// mixes its visible neighbours by their alpha, each further ring the ring before it.
void bleed(uint8_t* pixels, int w, int h, int stride) {
  // 0: clear and not yet coloured; 1: visible; k + 1: coloured in ring k.
  std::vector<uint8_t> ring(static_cast<size_t>(w) * h);
  std::vector<int> front;
  for (int y = 0; y < h; ++y) {
    const uint32_t* p = row(pixels, stride, y);
    for (int x = 0; x < w; ++x) ring[static_cast<size_t>(y) * w + x] = (p[x] >> 24) ? 1 : 0;
  }
  // Ring 1: every clear pixel with a visible neighbour.
  for (int y = 0; y < h; ++y) {
    const uint32_t* p = row(pixels, stride, y);
    for (int x = 0; x < w; ++x) {
      if (p[x] >> 24) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        int ny = y + dy;
        if (ny < 0 || ny >= h) continue;
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx;
          if (nx >= 0 && nx < w && ring[static_cast<size_t>(ny) * w + nx] == 1) {
            near = true;
            break;
          }
        }
      }
      if (near) front.push_back(y * w + x);
    }
  }
  std::vector<int> next;
  for (int k = 1; k <= kBleedRings && !front.empty(); ++k) {
    // Colours first, marks after: a pixel of this ring reads only the rings before it.
    std::vector<uint32_t> colours(front.size());
    for (size_t i = 0; i < front.size(); ++i) {
      int x = front[i] % w, y = front[i] / w;
      uint32_t r = 0, g = 0, b = 0, weight = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        int ny = y + dy;
        if (ny < 0 || ny >= h) continue;
        const uint32_t* q = row(pixels, stride, ny);
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx;
          if (nx < 0 || nx >= w) continue;
          uint8_t m = ring[static_cast<size_t>(ny) * w + nx];
          if (m == 0 || m > k) continue;
          uint32_t v = q[nx];
          // Ring 1 weighs the art by its alpha; further rings weigh the ring before evenly.
          uint32_t a = k == 1 ? v >> 24 : 1;
          r += ((v >> 16) & 0xff) * a;
          g += ((v >> 8) & 0xff) * a;
          b += (v & 0xff) * a;
          weight += a;
        }
      }
      colours[i] = weight ? ((r / weight) << 16) | ((g / weight) << 8) | (b / weight) : 0;
    }
    next.clear();
    for (size_t i = 0; i < front.size(); ++i) {
      int x = front[i] % w, y = front[i] / w;
      row(pixels, stride, y)[x] = colours[i];
      ring[front[i]] = static_cast<uint8_t>(k + 1);
    }
    if (k == kBleedRings) break;
    for (int at : front) {
      int x = at % w, y = at / w;
      for (int dy = -1; dy <= 1; ++dy) {
        int ny = y + dy;
        if (ny < 0 || ny >= h) continue;
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx;
          if (nx < 0 || nx >= w) continue;
          uint8_t& m = ring[static_cast<size_t>(ny) * w + nx];
          if (m == 0) {
            m = 0xFF;  // queued for the next ring
            next.push_back(ny * w + nx);
          }
        }
      }
    }
    for (int at : next) ring[at] = 0;
    front.swap(next);
  }
}

}  // namespace

bool straightenAlpha(uint8_t* pixels, int w, int h, int stride, Box* visible) {
  bool opaque = true;
  int x0 = w, x1 = -1, y0 = h, y1 = -1;
  for (int y = 0; y < h; ++y) {
    uint32_t* p = row(pixels, stride, y);
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      uint32_t v = p[x];
      uint32_t a = v >> 24;
      if (a) {
        if (first < 0) first = x;
        last = x;
      }
      if (a == 255) continue;
      opaque = false;
      if (a == 0) continue;
      auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      p[x] = (a << 24) | (un((v >> 16) & 0xff) << 16) | (un((v >> 8) & 0xff) << 8) | un(v & 0xff);
    }
    if (first >= 0) {
      x0 = std::min(x0, first);
      x1 = std::max(x1, last);
      if (y0 == h) y0 = y;
      y1 = y;
    }
  }
  if (visible) *visible = x1 < 0 ? Box{} : Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  if (opaque) return true;
  bleed(pixels, w, h, stride);
  return false;
}

}  // namespace render
