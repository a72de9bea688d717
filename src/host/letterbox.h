// The stage fitted into an output of any size: scaled uniformly, centred, with bars on the
// sides or top and bottom. Shared by drawing and by input, so a finger lands where the
// picture is.
#pragma once

#include <algorithm>
#include <cmath>

#include "runtime/stage.h"

namespace host {

struct Letterbox {
  double scale = 1;  // output pixels per stage pixel
  int x = 0, y = 0;  // top-left of the stage area in output pixels
  int w = 0, h = 0;  // size of the stage area in output pixels

  static Letterbox fit(int outW, int outH) {
    constexpr double kW = rt::Stage::kWidth, kH = rt::Stage::kHeight;
    Letterbox lb;
    if (outW <= 0 || outH <= 0) return lb;
    lb.scale = std::min(outW / kW, outH / kH);
    lb.w = std::min(outW, static_cast<int>(std::lround(kW * lb.scale)));
    lb.h = std::min(outH, static_cast<int>(std::lround(kH * lb.scale)));
    // Whole-pixel offsets keep unrotated art on the pixel grid.
    lb.x = (outW - lb.w) / 2;
    lb.y = (outH - lb.h) / 2;
    return lb;
  }

  void toOutput(double sx, double sy, double& ox, double& oy) const {
    ox = x + sx * scale;
    oy = y + sy * scale;
  }
  void toStage(double ox, double oy, double& sx, double& sy) const {
    sx = (ox - x) / scale;
    sy = (oy - y) / scale;
  }
};

}  // namespace host
