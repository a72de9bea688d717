// The thirty strays must tell apart by shape alone at phone size, and each must stand in its
// garden slot the way the slot expects: paws on the slot's ground line, nothing cut off.
#ifdef WH_HAVE_RENDERER

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets.h"

namespace {

constexpr int kKinds = 30;

// Opaque pixels (alpha > 0.5) of a cat picture drawn at size x size; empty if it can't be drawn.
std::vector<uint8_t> mask(int kind, const char* pose, int size) {
  std::string path =
      platform::assetDir() + "/art/cats/cat" + std::to_string(kind) + "_" + pose + ".svg";
  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!h) {
    if (err) g_error_free(err);
    return {};
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  RsvgRectangle viewport{0, 0, double(size), double(size)};
  bool ok = rsvg_handle_render_document(h, cr, &viewport, &err);
  if (err) g_error_free(err);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  std::vector<uint8_t> m;
  if (ok) {
    const uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    m.resize(size_t(size) * size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        m[size_t(y) * size + x] = (px >> 24) > 127;
      }
  }
  cairo_surface_destroy(s);
  g_object_unref(h);
  return m;
}

TEST(CatPictures, FewPairsOfStrayCatsShareTheirOutline) {
  std::vector<std::vector<uint8_t>> still;
  for (int k = 1; k <= kKinds; ++k) {
    still.push_back(mask(k, "still", 128));
    ASSERT_FALSE(still.back().empty()) << "cat" << k << "_still.svg does not draw";
  }
  struct Pair {
    double iou;
    int a, b;
  };
  std::vector<Pair> close;
  for (int a = 0; a < kKinds; ++a)
    for (int b = a + 1; b < kKinds; ++b) {
      int both = 0, either = 0;
      for (size_t i = 0; i < still[a].size(); ++i) {
        both += still[a][i] & still[b][i];
        either += still[a][i] | still[b][i];
      }
      double iou = either ? double(both) / either : 1.0;
      if (iou > 0.9) close.push_back({iou, a + 1, b + 1});
    }
  std::sort(close.begin(), close.end(), [](const Pair& x, const Pair& y) { return x.iou > y.iou; });
  std::ostringstream worst;
  for (size_t i = 0; i < close.size() && i < 12; ++i)
    worst << "\n  cat" << close[i].a << " / cat" << close[i].b << ": " << close[i].iou;
  EXPECT_LE(close.size(), 5u) << close.size()
                              << " of 435 pairs overlap by more than 90 % of their union:"
                              << worst.str();
}

// The slot puts every cat in the same 160 px box with its paws on one line (their fill ends at
// y 136, the outline 3 px below), still and greeting alike; a lying or stretching cat rests on it
// too, nothing hangs below it, and nothing is clipped by the box.
TEST(CatPictures, EveryCatStandsOnTheGroundLineInsideItsBox) {
  constexpr int kSize = 160;
  for (int k = 1; k <= kKinds; ++k)
    for (const char* pose : {"still", "react"}) {
      SCOPED_TRACE("cat" + std::to_string(k) + "_" + pose);
      auto m = mask(k, pose, kSize);
      ASSERT_FALSE(m.empty()) << "does not draw";
      int bottom = -1;
      bool edge = false;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          if (!m[size_t(y) * kSize + x]) continue;
          bottom = y;
          edge |= x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
        }
      EXPECT_NEAR(bottom, 138, 2) << "paws off the ground line";
      EXPECT_FALSE(edge) << "touches the edge of its box, so part of it is cut off";
    }
}

}  // namespace

#endif  // WH_HAVE_RENDERER
