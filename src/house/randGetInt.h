// The no-repeat draw: each drawing clip keeps its previous result and never draws it twice
// in a row.
#pragma once

#include <cmath>

#include "runtime/platform.h"

namespace wh {

class RandGetInt {
 public:
  // A value in base .. base + n - 1 other than the previous one (which starts at 0).
  int draw(rt::Random& random, int n, int base) {
    if (n <= 1) return prev_ = base;  // nothing else to draw
    int r;
    do {
      r = static_cast<int>(std::floor(random.random() * n)) + base;
    } while (r == prev_);
    return prev_ = r;
  }
  int previous() const { return prev_; }

 private:
  int prev_ = 0;
};

}  // namespace wh
