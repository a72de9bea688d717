// Start-up: the two timed splashes, the init frame's calls, the back key and the title's
// decision where a start goes.
#include "support/game.h"

using testing_support::Game;
using Lines = std::vector<std::string>;

namespace {

// Follows a start from the first splash to the point where the title picks a destination. Time
// moves just through the scripted advance commands, so each wait can be tested to the millisecond,
// and a tick lets the game act on the new time. Frame 1 holds the first splash and frame 3 the
// second; the init frame then calls the services, and the title reads ft and upd from the store to
// choose between the opening and the house.
TEST(Startup, EachSplashWaitsStrictlyLongerThanItsOwnTime) {
  Game g;
  g.run("start\ntick");
  EXPECT_EQ(g.rootFrame(), 1);
  g.run("advance 2\ntick");
  EXPECT_EQ(g.rootFrame(), 1) << "exactly 2 s is not more than 2 s";
  g.run("advance 0.001\ntick");
  EXPECT_EQ(g.rootFrame(), 3);
  // The second wait counts from its own frame, however long the first took.
  g.run("advance 3\ntick");
  EXPECT_EQ(g.rootFrame(), 3);
  g.run("advance 0.001\ntick");
  EXPECT_EQ(g.rootLabel(), "init");
  // The stamp is in milliseconds and belongs to the entry into frame 3: 2 s plus 0.001 s after the
  // clock's start at 1767225600 s.
  EXPECT_EQ(g.one("get startTime2"), "startTime2=1767225602001.0");
}

TEST(Startup, ASlowFirstSplashDoesNotShortenTheSecond) {
  Game g;
  g.run("start\nadvance 60\ntick");
  EXPECT_EQ(g.rootFrame(), 3);
  // 62.9 s have passed since the start, but just 2.9 s since frame 3 was entered, which is short
  // of the 3 s it waits.
  g.run("advance 2.9\ntick");
  EXPECT_EQ(g.rootFrame(), 3);
}

TEST(Startup, InitCallsTheServicesInOrderAndTheSuccessReportStartsTheRest) {
  Game g;
  g.run("start\nadvance 2.5\ntick\nadvance 3.5\ntick");
  EXPECT_EQ(g.listing("calls"),
            (Lines{"analytics activate", "qupo.ad.manage.MainExtension initADSDK \"462\"",
                   "qupo.ad.manage.MainExtension loadVideo \"1486\""}));
  g.run("tick 40");
  // Reading a listing also empties it, so this compares only calls made since the previous read.
  EXPECT_EQ(g.listing("calls"), Lines{}) << "nothing more until the advert service reports";
  // A report from the right extension with another code must not set off the remaining calls.
  g.run("report qupo.ad.manage.MainExtension SplashOver done");
  EXPECT_EQ(g.listing("calls"), Lines{});
  g.run("report qupo.ad.manage.MainExtension InitADSDKSuccess ready");
  EXPECT_EQ(g.listing("calls"),
            (Lines{"qupo.ad.manage.MainExtension showSplash \"1485\"",
                   "qupo.ad.manage.MainExtension showBanner \"1484\"",
                   "qupo.game.manage.MainExtension initGameSDK \"318047\" \"Whisker House\""}));
  // The game key goes to the service and nowhere else.
  for (const auto& line : g.listing("log")) EXPECT_EQ(line.find("318047"), std::string::npos);
}

TEST(Startup, StartTimeIsStampedOnceAndZeroCountsAsUnset) {
  Game g;
  g.startToDecision();
  const std::string first = g.one("get startTime");
  // The two advances, 2.5 s and 3.5 s, put the stamp 6 s after the clock's start.
  EXPECT_EQ(first, "startTime=1767225606000.0");
  g.run("advance 500\nrestart\nadvance 2.5\ntick\nadvance 3.5\ntick");
  EXPECT_EQ(g.one("get startTime"), first);
  g.run("set startTime 0\nrestart\nadvance 2.5\ntick\nadvance 3.5\ntick");
  // 6 s for the first start, 500 s of waiting and 6 s for each of the two restarts make 518 s, so
  // the zero was replaced by the time of the third start.
  EXPECT_EQ(g.one("get startTime"), "startTime=1767226118000.0");
}

TEST(Startup, BackKeyLeavesDuringTheSplashesAndGoesToTheExitServiceAfterInit) {
  // The empty wait presses back on the first splash, the other on the second.
  for (const char* wait : {"", "advance 2.5\ntick"}) {
    Game g;
    g.run(std::string("start\n") + wait);
    g.run("back");
    EXPECT_FALSE(g.d.started()) << "the platform's default: the game leaves";
  }
  Game g;
  g.startToDecision();
  // These two reads discard what the start itself called and logged, so the checks below see the
  // back key's effects alone.
  g.listing("calls");
  g.listing("log");
  g.run("back\ntick\nback");
  EXPECT_TRUE(g.d.started());
  EXPECT_EQ(g.listing("calls"), (Lines{"com.game.exit.MainExtension GameExit \"\"",
                                       "com.game.exit.MainExtension GameExit \"\""}));
  Lines log = g.listing("log");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Back key is pressed."), 2);
}

// One save and what must hold once the title has decided. upd and ftori4 are the values expected
// afterwards, in the form the get command prints, where a missing key reads "unset".
struct TitleCase {
  const char* name;
  const char* store;  // set lines before start
  const char* label;  // where the root goes
  const char* upd;
  const char* ftori4;
};

// ft alone picks the label: without it the root goes to the opening, even when upd is 3. A
// finished save whose upd is missing or 1 counts as level 1 and has ftori4 emptied, while a level
// 2 save keeps it; every case ends with upd at 3.
TEST(Startup, TheTitleSendsEachSaveWhereItBelongs) {
  const TitleCase cases[] = {
      {"fresh store", "", "op", "3", "unset"},
      {"tutorial left unfinished", "set upd 3\nset ftori4 [2]", "op", "3", "[2]"},
      {"current save", "set ft true\nset upd 3\nset ftori4 [2]", "game", "3", "[2]"},
      {"level 2 save", "set ft true\nset upd 2\nset ftori4 [2]", "game", "3", "[2]"},
      {"level 1 save", "set ft true\nset ftori4 [2]\nset ftori1 [1,3]", "game", "3", "[]"},
      {"level 1 save written as 1", "set ft true\nset upd 1\nset ftori4 [5]", "game", "3", "[]"},
  };
  for (const TitleCase& c : cases) {
    Game g;
    g.run(c.store);
    g.startToDecision();
    EXPECT_EQ(g.rootLabel(), c.label) << c.name;
    EXPECT_EQ(g.one("get upd"), std::string("upd=") + c.upd) << c.name;
    EXPECT_EQ(g.one("get ftori4"), std::string("ftori4=") + c.ftori4) << c.name;
    // Picks the one case that sets ftori1 by its name, so renaming that case means changing this
    // line too.
    EXPECT_EQ(g.one("get ftori1"),
              std::string(c.name) == "level 1 save" ? "ftori1=[1,3]" : "ftori1=unset")
        << "the upgrade leaves birds 1 to 3 alone: " << c.name;
  }
}

}  // namespace
