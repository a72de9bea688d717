// The marks a stray's arrival and greeting show: a rare kind's shimmer, "New!" for a kind never
// greeted, the pay rising by the cat.
#include "support/game.h"
#include "widgets/payPopMc.h"

using testing_support::Game;

namespace {

// A snack out at place 1 whose cat of `kind` came due before the start; `greeted` visits
// counted already (-1: the key unset, as in a new game).
std::string catDue(int kind, int greeted) {
  std::string s = "set item1Set 3\nset nora1 " + std::to_string(kind) +
                  "\nset count1 3600\nset nora1time 1767220000\n";
  if (greeted >= 0) s += "set fcat" + std::to_string(kind) + " " + std::to_string(greeted) + "\n";
  return s;
}

TEST(VisitorMarks, ARareKindShimmersAndAKindNeverGreetedSaysNew) {
  struct Case {
    int kind, greeted;
    bool shimmer, isNew;
  };
  const Case cases[] = {
      {3, -1, false, true}, {3, 0, false, true},  {9, 1, false, false}, {15, 5, false, false},
      {16, 2, true, false}, {17, -1, true, true}, {26, 1, true, false}, {30, 0, true, true},
  };
  for (const Case& c : cases) {
    Game g;
    g.startInHouse(1, catDue(c.kind, c.greeted));
    ASSERT_TRUE(g.visible("game.room1.nora1Mc.catMc")) << c.kind;
    g.run("tick 2");
    EXPECT_EQ(g.d.clip("game.room1.nora1Mc.shineMc").isPlaying(), c.shimmer) << c.kind;
    EXPECT_EQ(g.d.clip("game.room1.nora1Mc.newMc").isPlaying(), c.isNew) << c.kind;
    g.run("tick 70");
    EXPECT_EQ(g.frameOf("game.room1.nora1Mc.shineMc"), 1) << c.kind << ": a moment, then still";
    EXPECT_EQ(g.frameOf("game.room1.nora1Mc.newMc"), 1) << c.kind;
  }
}

TEST(VisitorMarks, AGreetingShowsThePayAndEndsNew) {
  for (int kind : {4, 23}) {
    Game g;
    g.startInHouse(1, catDue(kind, -1));
    g.run("tick 5");
    ASSERT_TRUE(g.d.clip("game.room1.nora1Mc.newMc").isPlaying());
    int before = g.propInt("game", "coin");
    g.run("tap game.room1.nora1Mc.catMc\ntick");
    auto& pop = dynamic_cast<wh::payPopMc&>(g.d.clip("game.room1.nora1Mc.payMc"));
    EXPECT_EQ(pop.amount(), g.propInt("game", "coin") - before) << kind;
    EXPECT_EQ(pop.amount(), kind >= 16 ? 20 : 10) << kind;
    EXPECT_TRUE(pop.isPlaying()) << kind;
    EXPECT_EQ(g.frameOf("game.room1.nora1Mc.newMc"), 1) << kind << ": greeted, no longer new";
    EXPECT_EQ(g.one("get fcat" + std::to_string(kind)), "fcat" + std::to_string(kind) + "=1");
  }
}

}  // namespace
