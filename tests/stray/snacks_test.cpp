// The snack stock, the list window and putting snacks out at the garden's places.
#include "stray/snackCatalogue.h"
#include "stray/snackListMc.h"
#include "support/game.h"

using testing_support::Game;
using wh::SnackEntry;
using wh::SnackList;

namespace {

// Builds the store text of one stock list, such as [["n1Mc",0],["n2Mc",1]]. Counts are given by
// zero-based position while names count from one, so {4, 2} means two of n5Mc. Each position must
// lie below the record count, because the vector is indexed without a check.
std::string list(std::initializer_list<std::pair<int, int>> counts, bool rare = false,
                 int records = 0) {
  // An explicit record count wins; otherwise a rare list gets 15 records and a normal one 12. The
  // rare list is longer than the ten kinds the window can show, so that tests can stock the
  // placeholders too.
  int n = records ? records : rare ? 15 : 12;
  std::vector<int> c(static_cast<size_t>(n), 0);
  for (auto [pos, count] : counts) c[static_cast<size_t>(pos)] = count;
  std::string out = "[";
  for (int i = 0; i < n; ++i)
    out += std::string(i ? "," : "") + "[\"" + (rare ? "r" : "n") + std::to_string(i + 1) +
           "Mc\"," + std::to_string(c[static_cast<size_t>(i)]) + "]";
  return out + "]";
}

struct Garden : ::testing::Test {
  Game g;
  void start(const std::string& extra) { g.startInHouse(1, extra); }
  wh::snackListMc& window() {
    // The cast to a reference throws std::bad_cast if the clip is of another class, so a wrong
    // class in the scene fails the test here.
    return dynamic_cast<wh::snackListMc&>(g.d.clip("game.room1.oyatuWin"));
  }
  std::vector<std::string> shown() {
    std::vector<std::string> names;
    for (rt::Clip* e : window().entries()) names.push_back(e->name());
    return names;
  }
  // Opens the board if needed, then taps the button of one place. On a free place that leads to
  // the list window; on a taken one the question in kWin comes first.
  void openBoardAt(int place) {
    // The board stays open after a snack goes out, over the spot that opens it.
    if (g.frameOf("game.room1.setMc") != 2) g.run("tap game.room1.tchMc");
    g.run("tap game.room1.setMc.put" + std::to_string(place) + "Mc");
  }
};

TEST_F(Garden, TheListShowsKindsInStockInListOrderNormalFirst) {
  // Position 12 of the rare list is r13Mc, stocked with 7, so its absence below comes from its
  // being a placeholder and not from an empty stock.
  start("set itemList " + list({{4, 2}, {0, 1}, {11, 3}}) + "\nset itemRlist " +
        list({{9, 1}, {2, 5}, {12, 7}}, true));
  openBoardAt(1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"n1Mc", "n5Mc", "n12Mc", "r3Mc", "r10Mc"}))
      << "the rare placeholders never show";
  EXPECT_EQ(static_cast<rt::TextField&>(g.d.clip("game.room1.oyatuWin.n12Mc.numTxt")).text(), "3");
  double x, y;
  // The grid place follows the order in the window, not the kind's number: r10Mc is the fifth
  // entry shown, so its index is 4.
  wh::snackListMc::gridPosition(4, x, y);
  EXPECT_EQ(g.d.clip("game.room1.oyatuWin.r10Mc").x(), x);
  EXPECT_EQ(g.d.clip("game.room1.oyatuWin.r10Mc").y(), y);
}

TEST_F(Garden, AllTwentyTwoKindsAreReachableTheLastTwoOnASixthRow) {
  std::initializer_list<std::pair<int, int>> all12 = {{0, 1}, {1, 1}, {2, 1},  {3, 1},
                                                      {4, 1}, {5, 1}, {6, 1},  {7, 1},
                                                      {8, 1}, {9, 1}, {10, 1}, {11, 1}};
  std::initializer_list<std::pair<int, int>> all10 = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1},
                                                      {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}};
  start("set itemList " + list(all12) + "\nset itemRlist " + list(all10, true));
  openBoardAt(2);
  // 12 normal and 10 rare kinds make 22. Five rows of four hold indexes 0 to 19, which leaves r9Mc
  // at index 20 and r10Mc at 21 for the sixth row.
  ASSERT_EQ(window().entries().size(), 22u);
  rt::Clip& e20 = g.d.clip("game.room1.oyatuWin.r9Mc");
  rt::Clip& e21 = g.d.clip("game.room1.oyatuWin.r10Mc");
  EXPECT_EQ(e20.y(), 780);
  EXPECT_EQ(e21.y(), 780);
  EXPECT_EQ(e20.x(), 110);
  EXPECT_EQ(e21.x(), 250);
}

TEST_F(Garden, PuttingOutTakesOneSnackDrawsTheVisitorAndStartsTheWait) {
  start("set itemList " + list({{0, 1}}) + "\nset itemRlist " + list({{3, 2}, {1, 1}}, true));
  // Normal n1Mc: draw 1..4 from floor(random × 5) — 0 repeats the entry's first previous (0).
  openBoardAt(3);
  // Two numbers are queued because the first is rejected: floor(0.1 × 5) = 0 is drawn again, and
  // floor(0.5 × 5) = 2 picks the second visitor, 6.
  g.run("random 0.1 0.5\ntap game.room1.oyatuWin.n1Mc.oyatuBtn");
  EXPECT_EQ(g.one("get nora3"), "nora3=6") << "draw 2 of n1Mc's visitors 4/6/13/1";
  EXPECT_EQ(g.one("get count3"), "count3=3600");
  EXPECT_EQ(g.one("get item3Set"), "item3Set=1");
  EXPECT_EQ(g.one("get nora3time"), "nora3time=" + std::to_string(g.d.clock().nowS()));
  EXPECT_EQ(g.d.clip("game.room1.oyatuWin").currentFrame(), 1) << "the window closes";
  EXPECT_EQ(rt::formatValue(g.d.store().get("itemList")).substr(0, 11), "[[\"n1Mc\",0]");
  // One-kind rare r4Mc: always 19, wait 7200. Two-kind rare r2Mc: draw 1 or 2.
  openBoardAt(4);
  g.run("tap game.room1.oyatuWin.r4Mc.oyatuBtn");
  EXPECT_EQ(g.one("get nora4"), "nora4=19");
  EXPECT_EQ(g.one("get count4"), "count4=7200");
  // Rare snacks are numbered on after the twelve normal ones: r4Mc is 12 + 4 = 16, and r2Mc below
  // is 12 + 2 = 14.
  EXPECT_EQ(g.one("get item4Set"), "item4Set=16");
  openBoardAt(1);
  g.run("random 0.7\ntap game.room1.oyatuWin.r2Mc.oyatuBtn");
  EXPECT_EQ(g.one("get nora1"), "nora1=17");
  EXPECT_EQ(g.one("get item1Set"), "item1Set=14");
  openBoardAt(2);
  EXPECT_EQ(window().entries().size(), 1u) << "the last r2Mc is gone; one r4Mc is left";
}

TEST_F(Garden, ATakenPlaceAsksFirstAndAReplacedSnackCountsFromTheOldStart) {
  const int64_t old = 1767225600 - 5000;
  start("set itemList " + list({{1, 2}}) + "\nset item2Set 4\nset nora2 14\nset count2 3600" +
        "\nset nora2time " + std::to_string(old));
  openBoardAt(2);
  // A nonzero item2Set marks the place as taken, so the question opens on its frame 2 while the
  // list stays closed on frame 1.
  EXPECT_EQ(g.frameOf("game.room1.setMc.kWin"), 2);
  EXPECT_EQ(g.frameOf("game.room1.oyatuWin"), 1);
  g.run("tap game.room1.setMc.kWin.noBtn");
  EXPECT_EQ(g.frameOf("game.room1.setMc"), 1) << "no closes the whole board";
  EXPECT_TRUE(g.visible("game.barMc"));
  openBoardAt(2);
  g.run("tap game.room1.setMc.kWin.yesBtn\nrandom 0.3\ntap game.room1.oyatuWin.n2Mc.oyatuBtn");
  EXPECT_EQ(g.one("get item2Set"), "item2Set=2");
  // The start time stays the replaced snack's, 5000 s before the game's start, instead of moving
  // to the moment of the tap.
  EXPECT_EQ(g.one("get nora2time"), "nora2time=" + std::to_string(old));
  auto flag = g.d.clip("game.room1").property("cat2flag");
  EXPECT_TRUE(flag->asBool()) << "out longer than the new wait: due at once";
}

TEST_F(Garden, SwipingAwayClosesTheBoardButNotTheList) {
  start("set itemList " + list({{1, 2}}));
  openBoardAt(1);
  EXPECT_FALSE(g.visible("game.barMc"));
  g.run("swipe left\ntick");
  EXPECT_EQ(g.frameOf("game.room1.setMc"), 1);
  EXPECT_TRUE(g.visible("game.barMc"));
  EXPECT_EQ(g.frameOf("game.room1.oyatuWin"), 2);
}

TEST(SnackLists, AShortListIsFilledUpAndLongerOnesKeepTheirTail) {
  rt::MemoryBackend backend;
  rt::SaveStore store("t", backend);
  store.set("itemRlist", SnackList{{"r1Mc", 2}, {"r2Mc", 0}});
  // Position 6 is beyond the two records stored, so the list first grows to seven, with zero
  // counts under the names r3Mc to r7Mc, and then the last one gets its +1.
  wh::changeSnackCount(store, true, 6, +1);
  auto rare = *store.getNamedCountList("itemRlist");
  ASSERT_EQ(rare.size(), 7u);
  EXPECT_EQ(rare[0], (SnackEntry{"r1Mc", 2}));
  EXPECT_EQ(rare[5], (SnackEntry{"r6Mc", 0}));
  EXPECT_EQ(rare[6], (SnackEntry{"r7Mc", 1}));
  store.set("itemList", SnackList{{"n1Mc", 1}, {"x", 9}});
  wh::changeSnackCount(store, false, 0, -1);
  // The first call takes n1Mc from 1 to 0; this second one finds nothing left and must leave it at
  // 0.
  wh::changeSnackCount(store, false, 0, -1);
  EXPECT_EQ(*store.getNamedCountList("itemList"), (SnackList{{"n1Mc", 0}, {"x", 9}}))
      << "never below 0; the records behind are kept";
}

}  // namespace
