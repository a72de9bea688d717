/*
 * Paints a draw list onto the page's canvas through the `wh_` calls. `ready` tells whether the art
 * and fonts a list needs have arrived, asking for what is missing; `draw` fits the stage into the
 * output and paints the items in list order, so later ones lie on top. `approximate_` records
 * whether any art in the last draw was not painted exactly.
 */
#include "web/canvas_painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "web/page_glue.h"

namespace web {

namespace {

// The game's font (DejaVu Sans): line height and ascent in ems, as the desktop lays it out.
constexpr double kLineSkip = 1.164;
constexpr double kAscent = 0.928;
constexpr int kMaxRaster = 4096;

// The glue takes a pointer and a length, since a line cut from a longer text has no ending zero.
int len(std::string_view s) {
  return static_cast<int>(s.size());
}

}  // namespace

bool CanvasPainter::ready(const rt::DrawList& list) const {
  bool all = true, text = false;
  for (const rt::DrawItem& item : list.items) {
    if (item.kind == rt::DrawItem::Kind::Text) {
      text = text || !item.text.empty();
    } else if (!item.art.empty()) {
      int state = wh_art_state(item.art.data(), len(item.art));
      if (state < 2) all = false;  // keep asking: every missing piece starts loading now
    }
  }
  // Fonts hold a list back only if it has text to show.
  if (text && !wh_fonts_ready()) all = false;
  return all;
}

void CanvasPainter::draw(const rt::DrawList& list, int outW, int outH, bool settle) {
  fit(outW, outH);
  approximate_ = false;
  wh_draw_begin(outW, outH, lb_.x, lb_.y, lb_.w, lb_.h, settle);
  // Stage pixels to backing pixels.
  rt::Affine toOut{
      lb_.scale, 0, 0, lb_.scale, static_cast<double>(lb_.x), static_cast<double>(lb_.y)};
  for (const rt::DrawItem& item : list.items) {
    if (item.alpha <= 0) continue;
    // The item's own transform applies first, then the stage's scale and offset.
    rt::Affine xf = toOut * item.xf;
    if (item.kind == rt::DrawItem::Kind::Text) {
      drawText(item, xf);
      continue;
    }
    if (item.art.empty() || item.w <= 0 || item.h <= 0) continue;
    // The raster is sized in backing pixels, so art stays sharp when scaled: 200 wide at scale 1.5
    // asks for 300. Sizes stop at 4096, and art that rounds to 0 is skipped.
    int pw = std::min(kMaxRaster, static_cast<int>(std::lround(item.w * xf.scaleX())));
    int ph = std::min(kMaxRaster, static_cast<int>(std::lround(item.h * xf.scaleY())));
    if (pw <= 0 || ph <= 0) continue;
    if (!wh_draw_art(item.art.data(), len(item.art), xf.a, xf.b, xf.c, xf.d, xf.tx, xf.ty, item.w,
                     item.h, pw, ph, std::min(1.0, item.alpha)))
      approximate_ = true;
  }
  wh_draw_end();
}

// Lines break at explicit line breaks only, centred down the box, each aligned across it.
void CanvasPainter::drawText(const rt::DrawItem& item, const rt::Affine& xf) {
  if (item.text.empty() || !item.style) return;
  const rt::TextStyle& st = *item.style;
  std::vector<std::string_view> lines = rt::splitLines(item.text);
  double skip = st.size * kLineSkip;
  // Two lines of size 20 in a box 100 high: each takes 23.28, so the top is 26.72 and the
  // baselines are 45.28 and 68.56.
  double top = (item.h - skip * static_cast<double>(lines.size())) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing but keeps its height, because `i` still counts it.
    if (lines[i].empty()) continue;
    std::string_view line = lines[i];
    double x = 0;
    // Left-aligned lines start at 0 and need no measuring.
    if (st.align != rt::TextAlign::Left) {
      double w = wh_text_width(line.data(), len(line), st.size, st.bold);
      x = st.align == rt::TextAlign::Center ? (item.w - w) / 2 : item.w - w;
    }
    double baseline = top + skip * static_cast<double>(i) + st.size * kAscent;
    wh_draw_text(line.data(), len(line), xf.a, xf.b, xf.c, xf.d, xf.tx, xf.ty, x, baseline, st.size,
                 static_cast<int>(st.color), st.bold, std::min(1.0, item.alpha));
  }
}

}  // namespace web
