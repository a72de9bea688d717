// What a shell draws: the stage walked into a flat list, back to front.
//
// The runtime draws nothing itself. Each item carries its world transform in stage pixels
// (720x1280), so a shell only scales the whole list to its window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine make(double x, double y, double sx, double sy, double rotDeg);
  Affine operator*(const Affine& o) const;  // this applied after o
  void apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
  }
  bool invert(Affine& out) const;
  double scaleX() const;    // length of the x axis
  double scaleY() const;    // length of the y axis
  double rotation() const;  // degrees
};

enum class TextAlign : uint8_t { Left, Center, Right };

struct TextStyle {
  double size = 32;           // stage pixels
  uint32_t color = 0x000000;  // 0xRRGGBB
  TextAlign align = TextAlign::Left;
  bool bold = false;
};

struct DrawItem {
  enum class Kind : uint8_t { Art, Text } kind = Kind::Art;
  // Art: the SVG id ("splash/splash1" is assets/art/splash/splash1.svg), drawn into the box
  // (0,0)-(w,h) of its local space. Text: the string, laid out in the same box.
  std::string_view art;
  std::string_view text;
  const TextStyle* style = nullptr;
  double w = 0, h = 0;
  Affine xf;
  double alpha = 1;
};

// A text's lines: it breaks at explicit line breaks only (a "\r" before one is dropped).
inline std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

struct DrawList {
  std::vector<DrawItem> items;
  void clear() { items.clear(); }
};

}  // namespace rt
