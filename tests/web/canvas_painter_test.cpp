// The browser's painter, with the page's drawing functions stood in for: what a frame waits
// for, and what it asks the canvas to draw.
#include "web/canvas_painter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "web/page_glue.h"

namespace {

struct FakePage {
  std::map<std::string, int> artStates;  // absent: not asked for yet
  std::vector<std::string> asked;
  bool fontsReady = true;
  bool exactRasters = true;
  struct Art {
    std::string id;
    double a, d, tx, ty, w, h;
    int pw, ph;
  };
  struct Text {
    std::string line;
    double tx, x, baseline;
  };
  std::vector<Art> arts;
  std::vector<Text> texts;
  int begun = 0, ended = 0;
  int stage[4] = {};
} page;

}  // namespace

// The page's side, as the browser's script would answer.
extern "C" {
int wh_art_state(const char* p, int n) {
  std::string id(p, n);
  page.asked.push_back(id);
  auto it = page.artStates.find(id);
  return it == page.artStates.end() ? 0 : it->second;
}
int wh_fonts_ready() {
  return page.fontsReady;
}
void wh_draw_begin(int, int, int x, int y, int w, int h, int) {
  ++page.begun;
  page.stage[0] = x, page.stage[1] = y, page.stage[2] = w, page.stage[3] = h;
}
int wh_draw_art(const char* id, int idLen, double a, double, double, double d, double tx, double ty,
                double w, double h, int pw, int ph, double) {
  page.arts.push_back({std::string(id, idLen), a, d, tx, ty, w, h, pw, ph});
  return page.exactRasters;
}
double wh_text_width(const char*, int lineLen, double size, int) {
  return lineLen * size / 2;  // every glyph half an em
}
void wh_draw_text(const char* line, int lineLen, double, double, double, double, double tx, double,
                  double x, double baseline, double, int, int, double) {
  page.texts.push_back({std::string(line, lineLen), tx, x, baseline});
}
void wh_draw_end() {
  ++page.ended;
}
}

namespace {

struct CanvasPainterTest : ::testing::Test {
  void SetUp() override { page = FakePage{}; }
  rt::DrawList list;
  rt::TextStyle centred{40, 0x333333, rt::TextAlign::Center, false};
  void art(const char* id, rt::Affine xf, double w, double h) {
    rt::DrawItem it;
    it.art = id;
    it.xf = xf;
    it.w = w;
    it.h = h;
    list.items.push_back(it);
  }
  void text(const char* t, rt::Affine xf, double w, double h) {
    rt::DrawItem it;
    it.kind = rt::DrawItem::Kind::Text;
    it.text = t;
    it.style = &centred;
    it.xf = xf;
    it.w = w;
    it.h = h;
    list.items.push_back(it);
  }
};

TEST_F(CanvasPainterTest, AFrameWaitsForEveryPieceOfArtAndTheFont) {
  art("rooms/papa", rt::Affine{}, 720, 1280);
  art("spots/clock", rt::Affine::translate(300, 100), 120, 120);
  text("100", rt::Affine{}, 200, 60);
  web::CanvasPainter painter;

  EXPECT_FALSE(painter.ready(list));
  // Everything missing is asked for at once, not one piece a frame.
  EXPECT_EQ(page.asked, (std::vector<std::string>{"rooms/papa", "spots/clock"}));

  page.artStates = {{"rooms/papa", 2}, {"spots/clock", 1}};
  EXPECT_FALSE(painter.ready(list));
  page.artStates["spots/clock"] = 3;  // broken art shows nothing rather than holding the game
  page.fontsReady = false;
  EXPECT_FALSE(painter.ready(list));
  page.fontsReady = true;
  EXPECT_TRUE(painter.ready(list));
}

TEST_F(CanvasPainterTest, ArtIsRasterisedAtTheSizeItShowsOnTheLetterboxedCanvas) {
  // A 390x844 phone at ratio 3: the stage is 1170 wide, 2080 high, centred down the canvas.
  art("cats/cat1", rt::Affine::make(10, 20, 2, 2, 0), 100, 50);
  art("fx/coin", rt::Affine::make(0, 0, 0.001, 0.001, 0), 10, 10);  // too small to show
  web::CanvasPainter painter;
  painter.draw(list, 1170, 2532, false);

  EXPECT_EQ(page.begun, 1);
  EXPECT_EQ(page.ended, 1);
  EXPECT_EQ((std::vector<int>(page.stage, page.stage + 4)), (std::vector<int>{0, 226, 1170, 2080}));
  ASSERT_EQ(page.arts.size(), 1u);
  const FakePage::Art& a = page.arts[0];
  EXPECT_EQ(a.id, "cats/cat1");
  EXPECT_DOUBLE_EQ(a.a, 2 * 1.625);
  EXPECT_DOUBLE_EQ(a.tx, 10 * 1.625);
  EXPECT_DOUBLE_EQ(a.ty, 226 + 20 * 1.625);
  EXPECT_EQ(a.pw, 325);  // 100 x 2 x 1.625
  EXPECT_EQ(a.ph, 163);  // 162.5, rounded
  EXPECT_FALSE(painter.approximate());

  page.exactRasters = false;  // the page let a raster of another size stand in
  painter.draw(list, 1170, 2532, false);
  EXPECT_TRUE(painter.approximate());
}

TEST_F(CanvasPainterTest, TextIsLaidOutAsOnTheDesktop) {
  // Two lines centred across a 400 x 200 box and down it; the empty line in between keeps
  // its place.
  text("Hello\r\n\nMochi!", rt::Affine::translate(100, 0), 400, 200);
  web::CanvasPainter painter;
  painter.draw(list, 720, 1280, false);

  ASSERT_EQ(page.texts.size(), 2u);
  const double skip = 40 * 1.164, top = (200 - 3 * skip) / 2;
  EXPECT_EQ(page.texts[0].line, "Hello");
  EXPECT_DOUBLE_EQ(page.texts[0].x, (400 - 5 * 20) / 2.0);
  EXPECT_DOUBLE_EQ(page.texts[0].baseline, top + 40 * 0.928);
  EXPECT_EQ(page.texts[1].line, "Mochi!");
  EXPECT_DOUBLE_EQ(page.texts[1].x, (400 - 6 * 20) / 2.0);
  EXPECT_DOUBLE_EQ(page.texts[1].baseline, top + 2 * skip + 40 * 0.928);
  EXPECT_DOUBLE_EQ(page.texts[1].tx, 100);
}

}  // namespace
