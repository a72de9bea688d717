// The picture suite: every screen state the player can meet, drawn through the desktop's
// renderer and compared with its reference in tests/pictures/references/. A state is a short
// script in tests/pictures/states/ (the driver's commands; "include NAME" pulls in
// states/NAME.inc); the shot is taken where the script ends.
//
//   WH_UPDATE_PICTURES=1 ./test -R Pictures   rewrites the references (review them by eye)
//
// A failing state leaves NAME.actual.png, NAME.diff.png and NAME.sides.png (reference,
// actual, diff) in the build's tests/pictures-out/ and names them.
#ifdef WH_HAVE_RENDERER

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "headless/driver.h"
#include "pictures/picture_compare.h"

namespace {

namespace fs = std::filesystem;

const fs::path kStates = fs::path(WH_TEST_DIR) / "pictures/states";
const fs::path kReferences = fs::path(WH_TEST_DIR) / "pictures/references";
const fs::path kOut = fs::path(WH_BIN_DIR) / "tests/pictures-out";

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The script with its includes expanded.
std::string expand(const fs::path& script, int depth = 0) {
  std::istringstream in(readAll(script));
  std::string out, line;
  while (std::getline(in, line)) {
    if (line.rfind("include ", 0) == 0 && depth < 4) {
      fs::path inc = kStates / (line.substr(8) + ".inc");
      if (!fs::is_regular_file(inc))
        throw std::runtime_error(script.string() + ": no " + inc.string());
      out += expand(inc, depth + 1);
    } else {
      out += line + "\n";
    }
  }
  return out;
}

std::vector<std::string> stateNames() {
  std::vector<std::string> names;
  if (fs::is_directory(kStates))
    for (const auto& e : fs::directory_iterator(kStates))
      if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Screen : public testing::TestWithParam<std::string> {};

TEST_P(Screen, LooksLikeItsReference) {
  const std::string name = GetParam();
  fs::create_directories(kOut);
  const fs::path actual = kOut / (name + ".actual.png");
  const fs::path reference = kReferences / (name + ".png");
  fs::remove(actual);
  {
    headless::Driver driver;
    try {
      driver.script(expand(kStates / (name + ".script")));
      driver.run("shot " + actual.string());
    } catch (const std::exception& e) {
      FAIL() << "states/" << name << ".script: " << e.what();
    }
  }
  const char* update = std::getenv("WH_UPDATE_PICTURES");
  if (update && std::string(update) == "1") {
    fs::copy_file(actual, reference, fs::copy_options::overwrite_existing);
    std::cout << "wrote " << reference.string() << "\n";
    return;
  }
  ASSERT_TRUE(fs::is_regular_file(reference))
      << "no reference for " << name << "; look at " << actual.string()
      << " and, when it is right, make it with WH_UPDATE_PICTURES=1 ./test -R Pictures";
  const fs::path diff = kOut / (name + ".diff.png");
  const fs::path sides = kOut / (name + ".sides.png");
  pictures::Comparison c =
      pictures::comparePng(reference.string(), actual.string(), {}, diff.string(), sides.string());
  ASSERT_TRUE(c.error.empty()) << c.error;
  EXPECT_TRUE(c.matches) << name << ": " << c.differing << " pixels differ (" << c.fraction() * 100
                         << " %, at most 0.2 % may)\n  actual: " << actual.string()
                         << "\n  diff: " << diff.string() << "\n  side by side: " << sides.string();
  if (c.matches) fs::remove(actual);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Screen, testing::ValuesIn(stateNames()),
                         [](const testing::TestParamInfo<std::string>& p) {
                           std::string n = p.param;
                           std::replace_if(
                               n.begin(), n.end(),
                               [](char ch) {
                                 return !std::isalnum(static_cast<unsigned char>(ch));
                               },
                               '_');
                           return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Screen);

// The comparison itself: a hair of anti-aliasing passes, a moved piece does not.
TEST(PictureCompare, ToleratesAFewLevelsAndAFewPixelsOnly) {
  fs::create_directories(kOut);
  auto write = [](const fs::path& p, auto paint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0.96, 0.91);
    cairo_paint(cr);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, p.c_str());
    cairo_surface_destroy(s);
  };
  auto square = [](double x, double level) {
    return [=](cairo_t* cr) {
      cairo_set_source_rgb(cr, level, 0.2, 0.2);
      cairo_rectangle(cr, x, 10, 40, 40);
      cairo_fill(cr);
    };
  };
  const fs::path ref = kOut / "cmp-ref.png", same = kOut / "cmp-near.png",
                 moved = kOut / "cmp-moved.png", diff = kOut / "cmp-diff.png";
  write(ref, square(10, 0.5));
  write(same, square(10, 0.5 + 3 / 255.0));  // within 3 levels everywhere
  write(moved, square(12, 0.5));             // 2 columns of 40 px at each side: 1.6 %
  EXPECT_TRUE(pictures::comparePng(ref, same, {}).matches);
  auto c = pictures::comparePng(ref, moved, {}, diff);
  EXPECT_FALSE(c.matches);
  EXPECT_EQ(c.differing, 160);
  EXPECT_TRUE(fs::is_regular_file(diff));
}

}  // namespace

#endif  // WH_HAVE_RENDERER
