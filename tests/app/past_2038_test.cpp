// Times past the 32-bit end of 19 January 2038: every timer of the house holds, played from
// just before that moment across it, from 2040 and from a hundred years on.
#include "support/game.h"

using testing_support::Game;

namespace {

const int64_t kStarts[] = {
    2147483547,  // 100 s before 32 bits of seconds run out: the times start as an old save's
    2208988800,  // 2040-01-01
    4922899200,  // 2126-01-01, a hundred years on
};

headless::DriverOptions at(int64_t startS) {
  headless::DriverOptions o;
  o.startMs = static_cast<double>(startS) * 1000;
  return o;
}

std::string now(Game& g) {
  return std::to_string(g.d.clock().nowS());
}

TEST(Past2038, ASpotPaysOnceThenRestsThreeHundredSeconds) {
  for (int64_t start : kStarts) {
    SCOPED_TRACE(start);
    Game g(at(start));
    g.startInHouse(3);
    const std::string spot = "game.room3.spot2Mc";
    const int before = g.propInt("game", "coin");
    g.run("tap " + spot + ".catMc\ntap " + spot + ".catMc\ntick");
    EXPECT_EQ(g.propInt("game", "coin"), before + 2);
    EXPECT_EQ(g.one("get item2time"), "item2time=" + now(g));
    g.run("tap game.room3.cat2.catMc\ntick");  // the cat moves on: the spot rests
    g.run("advance 299\ntick");
    EXPECT_FALSE(g.visible(spot + ".itemMc")) << "resting";
    g.run("advance 1\ntick");
    EXPECT_TRUE(g.visible(spot + ".itemMc")) << "ready 300 s after the tap";
  }
}

TEST(Past2038, TheHouseClockMovesByRealTimeOnly) {
  for (int64_t start : kStarts) {
    SCOPED_TRACE(start);
    Game g(at(start));
    g.startInHouse(3, "set minit 0\nset week 3");
    EXPECT_EQ(g.one("get nowtime"), "nowtime=" + now(g));
    // Two updates ten minutes apart, the first of them across the 32-bit end for the first start.
    for (int minit : {50, 100}) {
      g.run("advance 600\nbackground\nforeground\ntick");
      EXPECT_EQ(g.one("get minit"), "minit=" + std::to_string(minit));
      EXPECT_EQ(g.one("get week"), "week=3");
      EXPECT_EQ(g.one("get nowtime"), "nowtime=" + now(g));
    }
  }
}

TEST(Past2038, AFamilyMembersCooldownHolds) {
  for (int64_t start : kStarts) {
    SCOPED_TRACE(start);
    Game g(at(start));
    g.startInHouse(3, "set minit 0\nset week 1");  // the father is home on weekday mornings
    const std::string papa = "game.room3.papa.catMc";
    ASSERT_TRUE(g.visible(papa));
    g.run("tap " + papa + "\ntap game.room3.spot2Mc.catMc\ntick");
    EXPECT_EQ(g.one("get cat3time"), "cat3time=" + now(g));
    g.run("advance 99\ntick");
    EXPECT_FALSE(g.visible(papa));
    g.run("advance 1\ntick");
    EXPECT_TRUE(g.visible(papa)) << "back 100 s after the visit";
  }
}

TEST(Past2038, ABirdsWaitHolds) {
  for (int64_t start : kStarts) {
    SCOPED_TRACE(start);
    Game g(at(start));
    g.startInHouse(1, "set esa 4\nset dai 2");  // the 2700 s seed, its wait not begun
    EXPECT_EQ(g.one("get toriTime"), "toriTime=" + now(g));
    g.run("advance 2699\ntick");
    EXPECT_EQ(g.frameOf("game.room1.toriMc"), 1) << "no bird yet";
    g.run("advance 1\ntick");
    EXPECT_EQ(g.frameOf("game.room1.toriMc"), 3) << "stand 2's bird";
  }
}

TEST(Past2038, TheVideosFiveMinutesHoldAndItsRewardReadiesTheSpots) {
  for (int64_t start : kStarts) {
    SCOPED_TRACE(start);
    Game g(at(start));
    g.startInHouse(3, "set startTime " + std::to_string((start - 600) * 1000) + ".0");
    const std::string wt = "game.room3.wtMc";
    g.run("tick\ntap game.moveBtn\ntick\nreachable\ntick\ntap " + wt + ".yesBtn\ntick 70");
    for (const char* k : {"item2time", "item3time", "item9time"})
      EXPECT_EQ(g.one(std::string("get ") + k),
                k + ("=" + std::to_string(g.d.clock().nowS() - 300)));
    g.run("advance 300\ntick");
    EXPECT_EQ(g.d.clip("game.moveBtn").alpha(), 0.5) << "exactly five minutes: not yet";
    g.run("advance 0.001\ntick");
    EXPECT_EQ(g.d.clip("game.moveBtn").alpha(), 1);
  }
}

}  // namespace
