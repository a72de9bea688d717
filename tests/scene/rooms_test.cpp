// The rooms and the spot protocol by which a room's places share its one cat.
#include "scene/familyRooms.h"
#include "scene/gardenRoomMc.h"
#include "support/game.h"

using testing_support::Game;

namespace {

TEST(SpotProtocol, TheSpotTappedLastHasTheCatAndTheOtherLetsGoNextTick) {
  Game g;
  g.startInHouse(2);
  const std::string room = "game.room2";
  // Free every play spot the room's set-up may have taken, then play.
  g.run("tap " + room + ".cat1.catMc\ntap " + room + ".cat3.catMc");
  g.run("tick");
  EXPECT_EQ(g.propInt(room, "itme7"), 1);
  g.run("tap " + room + ".cat1.catMc");
  EXPECT_EQ(g.propInt(room, "itme5"), 1);
  EXPECT_EQ(g.propInt(room, "itme7"), 2) << "cat3 must let go";
  EXPECT_EQ(g.d.clip(room + ".cat3.itemMc").currentLabel(), "on") << "until its next tick";
  g.run("tick");
  EXPECT_EQ(g.propInt(room, "itme7"), 0);
  EXPECT_EQ(g.d.clip(room + ".cat3.itemMc").currentLabel(), "off");
  g.run("tap " + room + ".cat3.catMc");
  EXPECT_EQ(g.propInt(room, "itme7"), 1) << "and takes taps again";
}

TEST(SpotProtocol, APlaySpotPlacedOnReturnSharesTheCatUntilTheNextTap) {
  Game g;
  g.startInHouse(2);
  const std::string room = "game.room2";
  g.run("tap " + room + ".cat2.catMc\ntick");                // the cat is at cat2 (itme6)
  g.run("swipe right\ntick\nrandom 0.0\nswipe left\ntick");  // away and back: set-up picks cat1
  EXPECT_EQ(g.propInt(room, "itme6"), 1) << "leaving let the spot go but kept its flag";
  EXPECT_EQ(g.propInt(room, "itme5"), 1);
  g.run("tap " + room + ".cat2.catMc");  // one of the two: only the other must let go
  EXPECT_EQ(g.propInt(room, "itme6"), 1);
  EXPECT_EQ(g.propInt(room, "itme5"), 2);
  g.run("tick\ntap " + room + ".cat1.catMc\ntap " + room + ".cat3.catMc");
  EXPECT_EQ(g.propInt(room, "itme5"), 2);
  EXPECT_EQ(g.propInt(room, "itme6"), 2);
  EXPECT_EQ(g.propInt(room, "itme7"), 1);
}

TEST(Rooms, NightAndTheWallClockFollowTheTimeOfDay) {
  struct Case {
    int minit;
    bool night;
    int clock;
    int papaBg;  // the father's window: 1 day, 2 night, 3 dawn, 4 dusk
  };
  for (Case c : {Case{0, false, 1, 3}, Case{10, false, 1, 3}, Case{11, false, 2, 1},
                 Case{119, false, 12, 4}, Case{120, true, 12, 2}, Case{171, true, 18, 2},
                 Case{180, true, 18, 2}, Case{-5, false, 1, 3}}) {
    Game g;
    // The clock has just run: the rooms see this time of day as they are built.
    g.startInHouse(3, "set minit " + std::to_string(c.minit) + "\nset nowtime 1767225606");
    for (const char* room : {"game.room1", "game.room2", "game.room4"})
      EXPECT_EQ(g.frameOf(std::string(room) + ".bg"), c.night ? 2 : 1) << room << " " << c.minit;
    EXPECT_EQ(g.frameOf("game.room3.bg"), c.papaBg) << c.minit;
    for (int r = 1; r <= 4; ++r)  // the night layer over everything a room holds
      EXPECT_EQ(g.frameOf("game.room" + std::to_string(r) + ".nightMc"), c.night ? 2 : 1)
          << "room" << r << " " << c.minit;
    EXPECT_EQ(g.frameOf("game.room3.tk"), c.clock) << c.minit;
  }
}

// The night layer darkens the room but takes no finger: what is under it still answers.
TEST(Rooms, AtNightATapReachesWhatIsUnderTheNightLayer) {
  Game g;
  g.startInHouse(2, "set minit 140\nset nowtime 1767225606");
  ASSERT_EQ(g.frameOf("game.room2.nightMc"), 2);
  const int before = g.propInt("game", "coin");
  g.run("tapxy 102 1010");  // the box, spot4Mc
  EXPECT_EQ(g.propInt("game", "coin"), before + 2);
  EXPECT_EQ(g.propInt("game.room2", "itme3"), 1);
  g.run("swipe right\ntick 30\ntapxy 120 650");  // the garden's snack sign
  EXPECT_EQ(g.frameOf("game.room1.setMc"), 2);
}

TEST(Rooms, EachFamilyRoomHasItsPlaySpots) {
  Game g;
  g.startInHouse(3);
  for (auto [path, exists] :
       std::initializer_list<std::pair<const char*, bool>>{{"game.room2.cat3", true},
                                                           {"game.room3.cat2", true},
                                                           {"game.room3.cat3", false},
                                                           {"game.room4.cat3", true},
                                                           {"game.room4.gtMc", true},
                                                           {"game.room3.gtMc", false}})
    EXPECT_EQ(g.one(std::string("exists ") + path),
              std::string(path) + (exists ? " true" : " false"));
}

struct GardenArrivals : ::testing::Test {
  Game g;
  wh::gardenRoomMc* garden = nullptr;
  void SetUp() override {
    g.startInHouse(1, "set nora1 7\nset nora2 9\nset nora3 12\nset nora4 7");
    garden = &dynamic_cast<wh::gardenRoomMc&>(g.d.clip("game.room1"));
  }
  rt::IntList arrived() { return *garden->property("a")->asIntList(); }
};

TEST_F(GardenArrivals, DueCatsComeOnePerTickInSlotOrder) {
  garden->catFlag[3] = true;
  garden->catFlag[1] = true;
  g.run("tick");
  EXPECT_EQ(arrived(), (rt::IntList{7}));
  g.run("tick");
  EXPECT_EQ(arrived(), (rt::IntList{7, 12}));
}

TEST_F(GardenArrivals, AKindAlreadyHereBlocksTheRestUntilTheGardenIsBuiltAgain) {
  garden->catFlag[1] = true;
  g.run("tick");
  garden->catFlag[4] = true;  // kind 7 again
  garden->catFlag[2] = true;  // kind 9: slot 2 comes first
  g.run("tick");
  EXPECT_EQ(arrived(), (rt::IntList{7, 9}));
  garden->catFlag[1] = true;  // kind 7 due again in slot 1: it blocks slots 2 to 4
  garden->catFlag[3] = true;
  g.run("tick 3");
  EXPECT_EQ(arrived(), (rt::IntList{7, 9}));
  g.run("background\nforeground");  // the garden is built again
  garden = &dynamic_cast<wh::gardenRoomMc&>(g.d.clip("game.room1"));
  EXPECT_EQ(arrived(), rt::IntList{});
}

}  // namespace
