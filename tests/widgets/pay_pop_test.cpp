// What a pay shows: the amount rising where it was earned, and the coin bar's hop.
#include <algorithm>

#include "support/game.h"
#include "widgets/payPopMc.h"

using testing_support::Game;

namespace {

// A pop's row as the player reads it: "+", the digits, "c" for the coin; "" while it rests.
std::string shown(Game& g, const std::string& pop) {
  if (g.one("exists " + pop + ".numMc") != pop + ".numMc true") return "";
  std::string s;
  for (int i = 1; i <= 6; ++i) {
    rt::Clip& glyph = g.d.clip(pop + ".numMc.g" + std::to_string(i));
    if (!glyph.visible()) continue;
    int f = glyph.currentFrame();
    s += f == 11 ? '+' : f == 12 ? 'c' : static_cast<char>('0' + f - 1);
  }
  return s;
}

// The stage x of a clip's origin (the house moves its places, never scales them).
double stageX(const rt::Clip& c) {
  double x = 0;
  for (const rt::Clip* at = &c; at; at = at->parent()) x += at->x();
  return x;
}

TEST(PayPop, EveryTimedSpotShowsWhatItPaidInsideTheStageThenRestsEmpty) {
  struct Row {
    int room, key;
  };
  // Both sides of every room: spot5 and spot1 stand at the daughter's right edge.
  const Row rows[] = {{2, 1}, {2, 4}, {2, 5}, {2, 6}, {2, 10}, {3, 2},
                      {3, 3}, {3, 9}, {4, 7}, {4, 8}, {4, 11}, {4, 12}};
  for (const Row& r : rows) {
    Game g;
    g.startInHouse(r.room);
    std::string spot =
        "game.room" + std::to_string(r.room) + ".spot" + std::to_string(r.key) + "Mc";
    std::string pop = spot + ".payMc";
    EXPECT_EQ(shown(g, pop), "") << spot;
    int before = g.propInt("game", "coin");
    g.run("tap " + spot + ".catMc\ntick 10");
    int paid = g.propInt("game", "coin") - before;
    EXPECT_EQ(shown(g, pop), "+" + std::to_string(paid) + "c") << spot;
    for (int i = 1; i <= 6; ++i) {
      const rt::Clip& glyph = g.d.clip(pop + ".numMc.g" + std::to_string(i));
      if (!glyph.visible()) continue;
      EXPECT_GE(stageX(glyph), 0) << spot << " glyph " << i;
      EXPECT_LE(stageX(glyph) + 44, 720) << spot << " glyph " << i;
    }
    g.run("tick 30");
    EXPECT_EQ(shown(g, pop), "") << spot << ": half a second, then nothing";
    EXPECT_FALSE(g.d.clip(pop).isPlaying()) << spot;
  }
}

TEST(PayPop, ShowsAnyAmountUpToFourDigitsAndNothingElse) {
  Game g;
  g.startInHouse(3);
  auto& pop = dynamic_cast<wh::payPopMc&>(g.d.clip("game.room3.spot3Mc.payMc"));
  const std::pair<int, const char*> cases[] = {
      {1, "+1c"},       {10, "+10c"}, {20, "+20c"}, {305, "+305c"},
      {9999, "+9999c"}, {0, ""},      {-4, ""},     {10000, ""},
  };
  for (auto [amount, text] : cases) {
    g.run("tick 40");  // the last one has come to rest
    pop.show(amount);
    g.run("tick 3");
    EXPECT_EQ(shown(g, "game.room3.spot3Mc.payMc"), text) << amount;
  }
}

TEST(CoinBar, HopsOnlyWhenTheBalanceItShowsChanges) {
  Game g;
  g.startInHouse(3);
  const rt::Clip& bar = g.d.clip("game.barMc");
  const double rest = bar.y();
  auto heights = [&](int ticks) {
    std::vector<double> ys;
    for (int i = 0; i < ticks; ++i) {
      g.run("tick");
      ys.push_back(bar.y());
    }
    return ys;
  };
  for (double y : heights(20)) EXPECT_EQ(y, rest) << "still while the balance is";
  g.run("tap game.room3.spot3Mc.catMc");
  std::vector<double> hop = heights(12);
  EXPECT_LT(*std::min_element(hop.begin(), hop.end()), rest - 8) << "a hop the eye sees";
  EXPECT_EQ(hop.back(), rest) << "and back in a fifth of a second";
  for (double y : heights(20)) EXPECT_EQ(y, rest);
  g.run("tap game.room3.spot9Mc.catMc\ntick 4\ntap game.room3.spot2Mc.catMc");
  hop = heights(12);
  EXPECT_LT(hop[2], rest - 8) << "a change mid-hop hops again from the start";
  EXPECT_EQ(hop.back(), rest);
}

}  // namespace
