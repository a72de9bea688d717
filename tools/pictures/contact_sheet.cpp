// Lays pictures out as one contact sheet: thumbnails in rows, each with its name under it.
//   whiskerhouse-contact-sheet OUT.png COLUMNS NAME=PICTURE.png ...
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each thumbnail cell is exactly this wide and high, and kLabel is the strip below it that the
// name's baseline, 20 pixels down, falls in.
constexpr int kThumbW = 180, kThumbH = 320, kGap = 16, kLabel = 30;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: whiskerhouse-contact-sheet OUT.png COLUMNS NAME=PICTURE.png...\n");
    return 2;
  }
  const std::string out = argv[1];
  // atoi gives 0 for text that is no number; raising it to 1 keeps the divisions and remainders by
  // columns defined.
  const int columns = std::max(1, std::atoi(argv[2]));
  std::vector<std::pair<std::string, std::string>> items;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    // The split is at the first '=', so a path may contain one but a name can't.
    auto eq = a.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "not NAME=PICTURE: %s\n", argv[i]);
      return 2;
    }
    items.emplace_back(a.substr(0, eq), a.substr(eq + 1));
  }
  // Rounds up, so a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  const int w = kGap + columns * (kThumbW + kGap), h = kGap + rows * (kThumbH + kLabel + kGap);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0x3B / 255.0, 0x2A / 255.0, 0x25 / 255.0);  // cocoa
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 13);
  int status = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const int x = kGap + static_cast<int>(i % columns) * (kThumbW + kGap);
    const int y = kGap + static_cast<int>(i / columns) * (kThumbH + kLabel + kGap);
    cairo_surface_t* pic = cairo_image_surface_create_from_png(items[i].second.c_str());
    // An unreadable picture leaves its cell empty but still named; the sheet is finished and the
    // exit status becomes 1.
    if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "can't read %s\n", items[i].second.c_str());
      status = 1;
    } else {
      // The move and scale must be undone before the label is drawn, or they would also apply to
      // it and pile up from one picture to the next.
      cairo_save(cr);
      cairo_translate(cr, x, y);
      // Each axis has its own factor, so a picture of other proportions is stretched to fill the
      // cell; 360 by 640 gives 0.5 on both.
      cairo_scale(cr, double(kThumbW) / cairo_image_surface_get_width(pic),
                  double(kThumbH) / cairo_image_surface_get_height(pic));
      cairo_set_source_surface(cr, pic, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_surface_destroy(pic);
    cairo_set_source_rgb(cr, 1.0, 0xF6 / 255.0, 0xE9 / 255.0);  // cream
    cairo_move_to(cr, x, y + kThumbH + 20);
    cairo_show_text(cr, items[i].first.c_str());
  }
  cairo_destroy(cr);
  if (cairo_surface_write_to_png(sheet, out.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "can't write %s\n", out.c_str());
    status = 1;
  }
  cairo_surface_destroy(sheet);
  return status;
}
