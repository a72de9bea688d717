// What the capsule machine shows when a capsule opens: the snack that was won, by name.
#include <set>

#include "stray/snackCatalogue.h"
#include "support/game.h"

using testing_support::Game;

namespace {

const std::string kWin = "game.room4.gtWin";

// One turn with fixed draws. A first draw below 0.95 gives a normal capsule, others a rare one;
// the second is scaled by the list's 12 or 10 positions, and the picture's frame is the position
// plus 2. So 0.3 × 12 = 3.6 gives position 3 and frame 5, and 0.35 × 10 = 3.5 gives the same in
// the rare list.
struct Won {
  const char* draws;  // the kind of capsule, then the position in its list
  const char* picture;
  int frame;
  const char* name;
};

TEST(CapsuleResult, ShowsTheWonSnacksPictureAndName) {
  for (const Won& w : {Won{"0.2 0.3", "oyatuMc", 5, "Bowl of Milk"},
                       Won{"0.97 0.35", "oyatuRmc", 5, "Golden Can"}}) {
    Game g;
    g.startInHouse(4, "set coin 65");
    g.run("tap game.room4.gtMc\nrandom " + std::string(w.draws));
    g.run("press " + kWin + ".g1btn\nrelease " + kWin + ".g1btn\ntick 30");
    EXPECT_EQ(g.one("exists " + kWin + ".gatya.nameTxt"), kWin + ".gatya.nameTxt false")
        << "no name before the capsule opens";
    g.run("tick 30");
    EXPECT_EQ(g.frameOf(kWin + ".gatya." + w.picture), w.frame) << w.name;
    auto& name = dynamic_cast<rt::TextField&>(g.d.clip(kWin + ".gatya.nameTxt"));
    EXPECT_EQ(name.text(), w.name);
    EXPECT_TRUE(name.visible());
  }
}

// The numbers start at 1 and run through both lists, so a normal and a rare snack may not share a
// name either.
TEST(CapsuleResult, EverySnackKindHasItsOwnName) {
  Game g;
  g.run("start");
  std::set<std::string> names;
  for (int number = 1; number <= wh::kNormalKinds + wh::kRareKinds; ++number) {
    std::string entry = wh::snackByNumber(number)->entry;
    const std::string* name = g.d.stage().data().text(entry + ".name");
    ASSERT_NE(name, nullptr) << entry;
    EXPECT_FALSE(name->empty()) << entry;
    EXPECT_TRUE(names.insert(*name).second) << entry << " shares its name " << *name;
  }
}

}  // namespace
