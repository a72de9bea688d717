// Draws a DrawList on the page's canvas: the stage letterboxed into the backing store, art as
// rasters of the page's SVG images made at the size they show, text in the game's font.
//
// A frame is drawn only when everything it shows is loaded (ready()), so no frame misses art:
// until then the canvas keeps the frame before.
#pragma once

#include "host/letterbox.h"
#include "runtime/draw_list.h"

namespace web {

class CanvasPainter {
 public:
  // Starts loading whatever of `list` is not loaded yet; true when all of it is.
  bool ready(const rt::DrawList& list) const;
  // Draws the whole backing store of outW x outH pixels. While art is scaling (a new size
  // every few frames) a raster of a nearby size may stand in; settle draws all exactly.
  void draw(const rt::DrawList& list, int outW, int outH, bool settle);
  // The last draw let a raster of another size stand in while art was scaling.
  bool approximate() const { return approximate_; }
  const host::Letterbox& letterbox() const { return lb_; }
  void fit(int outW, int outH) { lb_ = host::Letterbox::fit(outW, outH); }

 private:
  void drawText(const rt::DrawItem& item, const rt::Affine& xf);

  host::Letterbox lb_;
  bool approximate_ = false;
};

}  // namespace web
