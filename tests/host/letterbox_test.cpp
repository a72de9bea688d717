// The stage fitted into outputs of every shape: scaled uniformly, centred, and a finger lands
// where the picture is.
#include "host/letterbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Letterbox, FitsTheStageUniformlyAndCentresIt) {
  struct Case {
    int outW, outH;
    double scale;
    int x, y, w, h;
  } cases[] = {
      {405, 720, 0.5625, 0, 0, 405, 720},     // the default window: no bars
      {600, 800, 0.625, 75, 0, 450, 800},     // wider: bars left and right
      {720, 2000, 1.0, 0, 360, 720, 1280},    // taller: bars above and below
      {1080, 1920, 1.5, 0, 0, 1080, 1920},    // a high-DPI drawable
      {1281, 720, 0.5625, 438, 0, 405, 720},  // an odd spare pixel goes right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
    host::Letterbox lb = host::Letterbox::fit(c.outW, c.outH);
    EXPECT_DOUBLE_EQ(lb.scale, c.scale);
    EXPECT_EQ(lb.x, c.x);
    EXPECT_EQ(lb.y, c.y);
    EXPECT_EQ(lb.w, c.w);
    EXPECT_EQ(lb.h, c.h);
    // A finger on a drawn point finds the stage point it was drawn from.
    double ox, oy, sx, sy;
    lb.toOutput(700, 30, ox, oy);
    lb.toStage(ox, oy, sx, sy);
    EXPECT_NEAR(sx, 700, 1e-9);
    EXPECT_NEAR(sy, 30, 1e-9);
  }
}

}  // namespace
