// Compares a shot with its reference picture the way image-test suites of renderers do: a
// pixel differs when any channel differs by more than a few levels, and a picture matches
// when only a sliver of its pixels differ (anti-aliasing that moved by a hair).
#pragma once

#include <cstdint>
#include <string>

namespace pictures {

struct Tolerance {
  int channel = 3;          // levels of 255 a channel may move
  double fraction = 0.002;  // of all pixels that may differ
};

struct Comparison {
  bool matches = false;
  std::string error;  // the files could not be read, or differ in size
  int width = 0, height = 0;
  int64_t differing = 0;
  double fraction() const { return width && height ? double(differing) / width / height : 1; }
};

// Compares two PNG files. When `diffPng` is not empty and they do not match, writes there the
// differing pixels in red over the dimmed reference, and to `sideBySidePng` the reference,
// the actual picture and that diff side by side.
Comparison comparePng(const std::string& referencePng, const std::string& actualPng,
                      const Tolerance& tolerance, const std::string& diffPng = "",
                      const std::string& sideBySidePng = "");

}  // namespace pictures
