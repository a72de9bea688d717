// The capsule machine: the price, the draw without repeats, and a paid turn always paying off.
#include <map>

#include "scene/gameSceneMc.h"
#include "stray/capsuleMc.h"
#include "stray/capsuleWinMc.h"
#include "stray/snackCatalogue.h"
#include "support/game.h"

using testing_support::Game;
using wh::SnackList;
using Lines = std::vector<std::string>;

namespace {

// Kept apart from the test fixture so that the price test can build a new game for each balance
// within one test.
struct MachineGame {
  Game g;
  const std::string win = "game.room4.gtWin";
  void start(int coins) {
    g.startInHouse(4, "set coin " + std::to_string(coins));
    g.run("tap game.room4.gtMc");
    EXPECT_EQ(g.d.clip(win).currentLabel(), "open");
    // Drops the sounds of the start and the opening, so the next listing holds only those of the
    // turn.
    g.listing("sounds");
  }
  void crank() { g.run("press " + win + ".g1btn\nrelease " + win + ".g1btn"); }
  // pos counts from 0 within its own list, two less than the frame of the picture: position 6 is
  // shown by frame 8.
  int count(bool rare, int pos) {
    auto l = g.d.store().getNamedCountList(rare ? "itemRlist" : "itemList");
    return (*l)[static_cast<size_t>(pos)].count;
  }
  int total() {
    int n = 0;
    for (bool rare : {false, true}) {
      // The list is held in a local so that it lives as long as the loop over it.
      SnackList list = g.d.store().getNamedCountList(rare ? "itemRlist" : "itemList").value();
      for (const auto& e : list) n += e.count;
    }
    return n;
  }
};

struct Machine : MachineGame, ::testing::Test {};

TEST(MachinePrice, TheTurnCostsTwentyFromTheBalanceReadOnOpening) {
  // The balances lie just below, at and just above the price of 20. A refused turn still clicks,
  // but takes nothing and leaves the window at open, ready for another try.
  for (auto [coins, paid] : {std::pair{19, false}, {20, true}, {21, true}}) {
    MachineGame m;
    auto& g = m.g;
    const std::string& win = m.win;
    m.start(coins);
    m.crank();
    Lines expected =
        paid ? Lines{"effect ClickSE", "effect tyaSE"} : Lines{"effect ClickSE", "effect buSE"};
    EXPECT_EQ(g.listing("sounds"), expected) << coins;
    EXPECT_EQ(g.propInt("game", "coin"), paid ? coins - 20 : coins) << coins;
    EXPECT_EQ(g.one("get coin"), "coin=" + std::to_string(paid ? coins - 20 : coins))
        << "written at once";
    EXPECT_EQ(g.d.clip(win).currentLabel(), paid ? "h1" : "open");
  }
}

TEST_F(Machine, NormalOrRareFromTheDrawAndThePositionNeverRepeats) {
  start(1000);
  // Normal (0.5 < 0.95); position 0 would repeat the start value 0, so it draws again: 6.
  g.run("random 0.5 0.0 0.55");
  crank();
  g.run("tick 60");
  EXPECT_EQ(total(), 1);
  EXPECT_EQ(count(false, 6), 1);
  EXPECT_EQ(g.frameOf(win + ".gatya.oyatuMc"), 8);
  // This button puts the capsule away but leaves the window open, so the next crank needs no new
  // tap on gtMc. closeBtn, used in the next test, closes the window itself.
  g.run("tap " + win + ".close2Btn");
  // Rare; 0.65 × 10 = 6 repeats the last position, across the lists, so it draws again: 2.
  g.run("random 0.96 0.65 0.25");
  crank();
  g.run("tick 60");
  EXPECT_EQ(count(true, 2), 1);
  EXPECT_EQ(count(true, 6), 0);
  EXPECT_EQ(g.frameOf(win + ".gatya.oyatuRmc"), 4);
  EXPECT_EQ(g.frameOf(win + ".gatya.tamaMc"), 2);
  for (int p = 10; p < 15; ++p) EXPECT_EQ(count(true, p), 0) << "placeholders never count";
}

// Three turns are cut short after 5 or 10 ticks, well before the capsule opens, each in another
// way: by a swipe, by closeBtn and by a rebuild of the room. Each must bring one snack for its 20
// coins, so 100 ends at 40 with three snacks.
TEST_F(Machine, APaidTurnAddsItsSnackEvenWhenTheWindowCloses) {
  start(100);
  crank();
  g.run("tick 10\nswipe right\ntick");
  EXPECT_EQ(g.frameOf(win), 1);
  EXPECT_EQ(total(), 1) << "leaving the room mid-turn still brings the snack";
  g.run("swipe left\ntick 20\ntap game.room4.gtMc");
  crank();
  g.run("tick 5\ntap " + win + ".closeBtn");
  EXPECT_EQ(total(), 2);
  g.run("tap game.room4.gtMc");
  crank();
  g.run("tick 5\nbackground\nforeground");  // the room is rebuilt with the window open
  EXPECT_EQ(total(), 3);
  EXPECT_EQ(g.one("get coin"), "coin=40");
}

// Over many seeded turns the capsule kinds and every position keep their shares.
TEST(MachineOdds, SharesOverManyTurns) {
  headless::DriverOptions options;
  // A fixed seed repeats the same draws on every run, so the shares checked below can't fail by
  // chance now and then.
  options.seed = 5;
  Game g(options);
  g.startInHouse(4, "set coin 2000000");
  auto& main = dynamic_cast<wh::gameSceneMc&>(g.d.clip("game"));
  const std::string win = "game.room4.gtWin";
  g.run("tap game.room4.gtMc");
  const int turns = 20000;
  int rare = 0;
  std::map<int, int> normalPos, rarePos;
  for (int i = 0; i < turns; ++i) {
    // Set again before each turn so that the price can always be paid and all 20000 turns count.
    main.coin = 1000;
    g.run("press " + win + ".g1btn\nrelease " + win + ".g1btn\ntick 52");
    auto& gatya = dynamic_cast<wh::capsuleMc&>(g.d.clip(win + ".gatya"));
    // flag is 2 for a rare capsule, which decides whose picture to read; its frame less 2 is the
    // position in that list.
    bool isRare = gatya.flag == 2;
    rare += isRare;
    (isRare ? rarePos
            : normalPos)[g.frameOf(win + (isRare ? ".gatya.oyatuRmc" : ".gatya.oyatuMc")) - 2]++;
    g.run("tap " + win + ".close2Btn");
  }
  // About 1000 of the 20000 turns are rare, so each rare position comes up only some 100 times and
  // needs a wider tolerance than the normal ones, with about 1580 each. Refusing repeats leaves
  // the shares within a list even.
  EXPECT_NEAR(double(rare) / turns, 0.05, 0.006);
  int normal = turns - rare;
  for (int p = 0; p < 12; ++p) EXPECT_NEAR(double(normalPos[p]) / normal, 1.0 / 12, 0.012) << p;
  for (int p = 0; p < 10; ++p) EXPECT_NEAR(double(rarePos[p]) / rare, 1.0 / 10, 0.05) << p;
}

}  // namespace
