/*
 * Decides whether two PNGs look alike by counting the pixels that differ and weighing their share
 * against the tolerance. Unreadable files or unequal sizes end the comparison early, with `error`
 * set and `matches` still false. The diff picture is painted in memory during the same pass that
 * counts, but reaches disk only after a mismatch and only when a path was given.
 */
#include "pictures/picture_compare.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace pictures {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Cairo hands back a surface object even when reading fails, so the failure shows in its status,
// not as a null pointer; check that before touching the pixels.
Surface load(const std::string& path) {
  return Surface(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
}

// The pixel at (x, y) as 0xRRGGBB; the shots are opaque, so alpha is left out.
uint32_t rgb(cairo_surface_t* s, int x, int y) {
  // The stride is in bytes, so the row is found before the cast to 32-bit pixels.
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

bool differs(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    // Signed on purpose: the unsigned difference would wrap when b's channel is the larger. With a
    // tolerance of 3, levels 128 and 131 agree while 128 and 132 differ.
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(d) > tolerance) return true;
  }
  return false;
}

}  // namespace

Comparison comparePng(const std::string& referencePng, const std::string& actualPng,
                      const Tolerance& tolerance, const std::string& diffPng,
                      const std::string& sideBySidePng) {
  Comparison c;
  Surface ref = load(referencePng), act = load(actualPng);
  using Named = std::pair<cairo_surface_t*, const std::string*>;
  for (auto [s, path] : {Named{ref.get(), &referencePng}, Named{act.get(), &actualPng}}) {
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      c.error = "can't read " + *path;
      return c;
    }
  }
  c.width = cairo_image_surface_get_width(ref.get());
  c.height = cairo_image_surface_get_height(ref.get());
  if (cairo_image_surface_get_width(act.get()) != c.width ||
      cairo_image_surface_get_height(act.get()) != c.height) {
    c.error = "the sizes differ: reference " + std::to_string(c.width) + "x" +
              std::to_string(c.height) + ", actual " +
              std::to_string(cairo_image_surface_get_width(act.get())) + "x" +
              std::to_string(cairo_image_surface_get_height(act.get()));
    return c;
  }
  Surface diff(cairo_image_surface_create(CAIRO_FORMAT_RGB24, c.width, c.height),
               &cairo_surface_destroy);
  auto* out = cairo_image_surface_get_data(diff.get());
  int stride = cairo_image_surface_get_stride(diff.get());
  for (int y = 0; y < c.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out + y * stride);
    for (int x = 0; x < c.width; ++x) {
      uint32_t r = rgb(ref.get(), x, y), a = rgb(act.get(), x, y);
      if (differs(r, a, tolerance.channel)) {
        ++c.differing;
        row[x] = 0xFF0000;
      } else {
        // The reference at a quarter of its strength over white, so red stands out.
        uint32_t v = 0;
        // Each channel lands between 191 (from 0) and 254 (from 255), so it never overflows its
        // byte or looks like the pure red above.
        for (int shift = 0; shift < 24; shift += 8)
          v |= ((((r >> shift) & 0xFF) / 4 + 191) & 0xFF) << shift;
        row[x] = v;
      }
    }
  }
  // Cairo has to be told that the pixels were written behind its back before it uses the surface
  // again.
  cairo_surface_mark_dirty(diff.get());
  c.matches = c.fraction() <= tolerance.fraction;
  // An empty `diffPng` also suppresses the side-by-side picture, even if that path is given.
  if (c.matches || diffPng.empty()) return c;
  cairo_surface_write_to_png(diff.get(), diffPng.c_str());
  if (!sideBySidePng.empty()) {
    // Three pictures with two gaps of 20 pixels: at a width of 100 the sheet is 340 wide and they
    // start at 0, 120 and 240.
    Surface all(cairo_image_surface_create(CAIRO_FORMAT_RGB24, c.width * 3 + 40, c.height),
                &cairo_surface_destroy);
    cairo_t* cr = cairo_create(all.get());
    cairo_set_source_rgb(cr, 0.23, 0.16, 0.15);
    cairo_paint(cr);
    int x = 0;
    for (cairo_surface_t* s : {ref.get(), act.get(), diff.get()}) {
      cairo_set_source_surface(cr, s, x, 0);
      cairo_paint(cr);
      x += c.width + 20;
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(all.get(), sideBySidePng.c_str());
  }
  return c;
}

}  // namespace pictures
