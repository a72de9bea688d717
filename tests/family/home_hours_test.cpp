// The at-home card on the story album: each member's hours as they come home, and a window
// that stores nothing and keeps the finger while it is open.
#include "support/game.h"

using testing_support::Game;

namespace {

const std::string kWindow = "album.storyAlbumTopMc.homeHoursMc";

void openAlbum(Game& g) {
  g.startInHouse(3);
  g.run("tap game.menuMc.menuBtn\ntap game.menuMc.albumBtn\ntick");
  ASSERT_EQ(g.rootLabel(), "album");
}

TEST(HomeHours, EachBarShowsTheHoursTheMemberComesHome) {
  Game g;
  openAlbum(g);
  g.run("tap " + kWindow + ".hoursBtn");
  // An hour a chip from 6:00: 1 home, 0 away.
  struct Case {
    const char* member;
    const char* weekdays;
    const char* weekend;
  };
  for (Case c : {Case{"mama", "111110001101111110", "000111111100011110"},
                 Case{"papa", "110000000000011110", "000111111111111110"},
                 Case{"musu", "110000000000111110", "000100000000111110"}}) {
    for (auto [bar, expected] : {std::pair{"weekdaysBar", c.weekdays}, {"weekendBar", c.weekend}}) {
      std::string shown;
      for (int h = 0; h < 18; ++h) {
        int frame = g.frameOf(kWindow + "." + c.member + "." + bar + ".c" + std::to_string(h));
        shown += frame == 2 ? '1' : '0';
      }
      EXPECT_EQ(shown, expected) << c.member << " " << bar;
    }
  }
}

TEST(HomeHours, OpenItHoldsTheFingerAndStoresNothingAndClosedTheCardsTakeTapsAgain) {
  Game g;
  openAlbum(g);
  const rt::ValueMap before = g.d.store().values();
  g.run("tap " + kWindow + ".hoursBtn\ntick");
  EXPECT_EQ(g.d.clip(kWindow).currentLabel(), "open");
  g.run("tapxy 360 330\ntick");  // the mother's card, under the dim
  EXPECT_EQ(g.d.clip("album").currentLabel(), "top");
  EXPECT_EQ(g.d.clip(kWindow).currentLabel(), "open");
  g.run("tap " + kWindow + ".closeBtn\ntick");
  EXPECT_EQ(g.d.clip(kWindow).currentLabel(), "shut");
  EXPECT_TRUE(g.d.store().values() == before);
  g.run("tapxy 360 330\ntick");
  EXPECT_EQ(g.d.clip("album").currentLabel(), "mama");
}

}  // namespace
