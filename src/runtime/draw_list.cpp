/*
 * Builds, chains and inverts the 2D affine transforms that place things on the stage, and reads
 * scale and rotation back out of them.
 */
#include "runtime/draw_list.h"

#include <cmath>

namespace rt {

// Scales first, then rotates, then moves.
Affine Affine::make(double x, double y, double sx, double sy, double rotDeg) {
  if (rotDeg == 0) return {sx, 0, 0, sy, x, y};
  double r = rotDeg * M_PI / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// A zero scale makes the determinant 0: the result is false and `out` stays untouched.
bool Affine::invert(Affine& out) const {
  double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return false;
  double id = 1.0 / det;
  out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  return true;
}

// Never negative: make(0, 0, -1, 1, 0) reads back as scaleX 1, scaleY -1, rotation 180.
double Affine::scaleX() const {
  return std::hypot(a, b);
}
double Affine::scaleY() const {
  // Keep the sign of a mirrored y axis so a renderer can flip.
  double det = a * d - b * c;
  double s = std::hypot(c, d);
  return det < 0 ? -s : s;
}
double Affine::rotation() const {
  return std::atan2(b, a) * 180.0 / M_PI;
}

}  // namespace rt
