// The live balance: every change of it is stored in the one write that stores its cause, so a
// game killed right after the change comes back with both or neither.
#include <set>

#include "scene/gameSceneMc.h"
#include "support/game.h"

using testing_support::Game;

namespace {

struct Change {
  const char* what;
  int room;
  std::string before;                                      // store lines before the start
  std::string act;                                         // the change, as the player makes it
  int pay;                                                 // how the balance moves
  std::vector<std::pair<std::string, std::string>> cause;  // `get` lines the change leaves
};

std::vector<Change> changes() {
  const std::string place3 =  // a cat of kind 4 due at place 3
      "set item3Set 1\nset nora3 4\nset count3 3600\nset nora3time 1767221600\n";
  const std::string shop = "game.ewinMc";
  return {
      {"a coin spot pays", 3, "", "tap game.room3.spot3Mc.catMc", 4, {{"item3time", "1767225606"}}},
      {"a stray cat's visit pays",
       1,
       place3 + "set fcat4 2",
       "tick 3\ntap game.room1.nora3Mc.catMc",
       10,
       {{"fcat4", "3"}, {"nora3", "0"}, {"nora3time", "0"}, {"item3Set", "0"}}},
      {"a capsule turn is paid",
       4,
       "set coin 60",
       "tap game.room4.gtMc\npress game.room4.gtWin.g1btn\nrelease game.room4.gtWin.g1btn",
       -20,
       {}},
      {"a stand is bought",
       1,
       "set coin 500",
       "tap game.room1.bsetBtn\ntap " + shop + ".daiBtn\ntap " + shop + ".stand3Mc.g1btn\ntap " +
           shop + ".buyWin.yesBtn",
       -300,
       {{"dai3", "true"}}},
      {"seed is bought",
       1,
       "set coin 500",
       "tap game.room1.bsetBtn\ntap " + shop + ".esaBtn\npress " + shop +
           ".seed4Mc.g1btn\nrelease " + shop + ".seed4Mc.g1btn",
       -120,
       {{"esa", "4"}}},
  };
}

TEST(Balance, EveryChangeIsStoredWithItsCauseInOneWrite) {
  for (const Change& c : changes()) {
    SCOPED_TRACE(c.what);
    Game g;
    g.startInHouse(c.room, c.before);
    const int before = g.propInt("game", "coin");
    std::vector<std::set<std::string>> flushes;  // the keys of each write, in turn
    g.d.store().setFlushObserver({[&](const rt::ValueMap& changed) {
                                    std::set<std::string> keys;
                                    for (const auto& kv : changed) keys.insert(kv.first);
                                    flushes.push_back(std::move(keys));
                                  },
                                  nullptr});
    g.run(c.act);
    ASSERT_EQ(g.propInt("game", "coin"), before + c.pay);
    // One write holds the balance, and every key of the cause is in that same write.
    int withCoin = 0;
    for (const auto& keys : flushes) {
      if (!keys.count("coin")) continue;
      ++withCoin;
      for (const auto& [key, value] : c.cause) EXPECT_TRUE(keys.count(key)) << key;
    }
    EXPECT_EQ(withCoin, 1);

    // Killed at once: the next start finds the new balance and its cause together.
    g.run("restart");
    EXPECT_EQ(g.one("get coin"), "coin=" + std::to_string(before + c.pay));
    for (const auto& [key, value] : c.cause) EXPECT_EQ(g.one("get " + key), key + "=" + value);
    g.run("advance 2.5\ntick\nadvance 3.5\ntick\ntick 23");
    EXPECT_EQ(g.propInt("game", "coin"), before + c.pay) << "the coin bar's balance after it";
  }
}

}  // namespace
