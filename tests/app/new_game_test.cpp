// The opening writes a new player's values; keys outside the new game keep theirs.
#include <set>

#include "support/game.h"

using testing_support::Game;

namespace {

// Checks the values a new player starts with, first by calling writeNewGame on a bare store, then
// by playing the opening on a fresh save and on one that already holds values. The first two tests
// compare printed store values with this table. It lists just the ends of the longer runs
// (item1time and item12time, nora1time and nora4time, ftori1 and ftori6), so those tests also
// count or name the keys to cover the ones between.
const char* kNewGame[][2] = {
    {"coin", "100"},
    {"room", "3"},
    {"dai", "1"},
    {"week", "1"},
    {"c2love", "1"},
    {"c3love", "1"},
    {"c4love", "1"},
    {"c2exp", "0"},
    {"c3exp", "0"},
    {"c4exp", "0"},
    {"c2cat", "1"},
    {"c3cat", "1"},
    {"c4cat", "1"},
    {"cat2time", "0"},
    {"cat3time", "0"},
    {"cat4time", "0"},
    {"item1time", "0"},
    {"item12time", "0"},
    {"gift2Flag", "false"},
    {"gift3Flag", "false"},
    {"gift4Flag", "false"},
    {"nora1time", "0"},
    {"nora4time", "0"},
    {"ftori1", "[]"},
    {"ftori6", "[]"},
    {"itemList",
     R"([["n1Mc",0],["n2Mc",0],["n3Mc",0],["n4Mc",0],["n5Mc",0],["n6Mc",0],["n7Mc",0],["n8Mc",0],["n9Mc",0],["n10Mc",0],["n11Mc",0],["n12Mc",0]])"},
    {"itemRlist",
     R"([["r1Mc",0],["r2Mc",0],["r3Mc",0],["r4Mc",0],["r5Mc",0],["r6Mc",0],["r7Mc",0],["r8Mc",0],["r9Mc",0],["r10Mc",0],["r11Mc",0],["r12Mc",0],["r13Mc",0],["r14Mc",0],["r15Mc",0]])"},
};

TEST(NewGame, TheTableInFull) {
  rt::MemoryBackend backend;
  rt::SaveStore store("t", backend);
  wh::newGameMc::writeNewGame(store);
  for (auto& [key, value] : kNewGame) EXPECT_EQ(rt::formatValue(store.get(key)), value) << key;
  // 43 is 6 single keys (coin, room, dai, week and the two lists), 6 ftori, 3 gift, 9 for c2 to
  // c4, 3 cat times, 12 item times and 4 nora times. A key added to writeNewGame fails here even
  // when the table has no row for it.
  EXPECT_EQ(store.values().size(), 43u);
}

TEST(NewGame, TheOpeningWritesTheNewGameAndLeadsOn) {
  Game g;
  g.startToDecision();
  EXPECT_EQ(g.rootLabel(), "op");
  g.run("tick");  // newGameMc acts on its frame 2, then the tutorial follows
  EXPECT_EQ(g.rootLabel(), "tyut");
  for (auto& [key, value] : kNewGame)
    EXPECT_EQ(g.one(std::string("get ") + key), std::string(key) + "=" + value);
  // A fresh store then holds exactly the new game's keys, the save level, the start stamps
  // and the clock.
  std::set<std::string> expected{"itemList",   "itemRlist",  "coin",    "room",
                                 "dai",        "week",       "upd",     "startTime",
                                 "startTime1", "startTime2", "nowtime", "minit"};
  // Both ends are included: from 1 to 12 gives item1time up to item12time.
  auto add = [&](const std::string& pre, int from, int to, const std::string& post) {
    for (int i = from; i <= to; ++i) expected.insert(pre + std::to_string(i) + post);
  };
  add("ftori", 1, 6, "");
  add("gift", 2, 4, "Flag");
  add("c", 2, 4, "love");
  add("c", 2, 4, "exp");
  add("c", 2, 4, "cat");
  add("cat", 2, 4, "time");
  add("item", 1, 12, "time");
  add("nora", 1, 4, "time");
  std::set<std::string> present;
  for (const auto& [key, value] : g.d.store().values()) present.insert(key);
  EXPECT_EQ(present, expected);
}

TEST(NewGame, ASecondOpeningWritesItAllAgainAndKeepsTheRest) {
  Game g;
  // ft stays unset, so the title still leads to the opening although the store holds values. coin,
  // c3love and itemList belong to the new game; fcat3, esa and minit do not.
  g.run("set coin 5\nset c3love 7\nset itemList []\nset fcat3 4\nset esa 2\nset minit 90");
  g.startToDecision();
  g.run("tick");
  EXPECT_EQ(g.one("get coin"), "coin=100");
  EXPECT_EQ(g.one("get c3love"), "c3love=1");
  EXPECT_EQ(g.one("get fcat3"), "fcat3=4");
  EXPECT_EQ(g.one("get esa"), "esa=2");
  EXPECT_EQ(g.one("get minit"), "minit=90") << "the clock simply goes on";
}

}  // namespace
