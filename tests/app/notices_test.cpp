// What the game tells the player about the house and its save: a warning while progress is
// not being kept, a one-time message from the save, and a welcome-back card. None of them
// takes a tap or changes a rule.
#include <string>
#include <vector>

#include "app/newGameMc.h"
#include "support/game.h"

using testing_support::Game;

namespace {

constexpr int64_t kStartS = 1767225600;  // the driver's clock at the start

// Whether the stage point lands on `path` or on something inside it.
bool landsIn(Game& g, double x, double y, const std::string& path) {
  for (const rt::Clip* c = g.d.stage().hitTest(x, y); c; c = c->parent())
    if (c->path() == path) return true;
  return false;
}

// The lines a clip shows in its text fields line1, line2, …
std::vector<std::string> shownLines(Game& g, const std::string& path) {
  std::vector<std::string> lines;
  for (int i = 1;; ++i) {
    rt::Clip* c = g.d.clip(path).findChild("line" + std::to_string(i));
    if (!c) return lines;
    lines.push_back(static_cast<rt::TextField*>(c)->text());
  }
}

std::string at(int64_t secondsFromStart) {
  return std::to_string(kStartS + secondsFromStart);
}

// A returning player's save, as Game::startInHouse writes it, without starting the game.
void houseSave(Game& g) {
  wh::newGameMc::writeNewGame(g.d.store());
  g.d.store().set("ft", true);
  g.d.store().set("upd", 3);
  g.d.store().flush();
}

// From the start to the house: both splashes and the title.
void toTheHouse(Game& g) {
  g.run("advance 2.5\ntick\nadvance 3.5\ntick\ntick 23");
  ASSERT_EQ(g.rootLabel(), "game");
}

TEST(SaveWarning, ShowsWhileWritesAreRefusedAndGoesAtTheFirstGoodFlush) {
  for (bool fromTheStart : {false, true}) {
    SCOPED_TRACE(fromTheStart ? "a disk that refuses from the start" : "a disk that fills in play");
    Game g;
    if (fromTheStart) {
      houseSave(g);
      g.d.memory()->setFailing(true);
      g.run("start\ntick");
      EXPECT_EQ(g.frameOf("saveWarningMc"), 2) << "already over the first splash";
      toTheHouse(g);
      EXPECT_EQ(g.frameOf("saveWarningMc"), 2);
    } else {
      g.startInHouse(3);
      g.run("tick");
      EXPECT_EQ(g.frameOf("saveWarningMc"), 1) << "nothing to tell while the save keeps up";
      g.d.memory()->setFailing(true);
      g.run("tap game.room3.spot9Mc.catMc\ntick");
      EXPECT_EQ(g.frameOf("saveWarningMc"), 2);
      for (double x = 30; x < 690; x += 60)
        for (double y = 136; y < 204; y += 20)
          EXPECT_FALSE(landsIn(g, x, y, "saveWarningMc")) << x << "," << y;
      int coin = g.propInt("game", "coin");
      g.run("tapxy 150 660\ntick");  // spot2Mc, the fish tank
      EXPECT_EQ(g.propInt("game", "coin"), coin + 2) << "play goes on as before";
    }
    g.d.memory()->setFailing(false);
    g.run("tick 3");
    EXPECT_EQ(g.frameOf("saveWarningMc"), 2) << "until a flush has gone through";
    g.run("background\ntick");
    EXPECT_EQ(g.frameOf("saveWarningMc"), 1);
  }
}

TEST(SaveNotice, TheSavesMessageShowsOnceForAFewSecondsWhenTheHouseIsUp) {
  Game g;
  houseSave(g);
  const std::string message = "Your house was restored from a backup of 1 January 2026";
  g.d.memory()->setNotice(message);
  g.run("start\ntick");
  EXPECT_EQ(g.frameOf("saveNoticeMc"), 1) << "not over the splash, where it would go unread";
  g.d.memory()->setFailing(true);  // the warning shows as well: the message sits below it
  toTheHouse(g);
  g.run("tick");
  ASSERT_EQ(g.frameOf("saveNoticeMc"), 3) << "two lines";
  std::vector<std::string> lines = shownLines(g, "saveNoticeMc");
  EXPECT_EQ(lines[0] + " " + lines[1], message);
  EXPECT_GE(g.d.clip("saveNoticeMc").y(), g.d.clip("saveWarningMc").y() + 72);
  EXPECT_FALSE(landsIn(g, 360, 260, "saveNoticeMc"));

  g.run("advance 4.9\ntick");
  EXPECT_EQ(g.frameOf("saveNoticeMc"), 3);
  g.run("advance 0.1\ntick");
  EXPECT_EQ(g.frameOf("saveNoticeMc"), 1);
  g.d.memory()->setFailing(false);
  g.run("background\nadvance 3600\nforeground\ntick 5\nrestart\ntick");
  toTheHouse(g);
  g.run("tick 5");
  EXPECT_EQ(g.frameOf("saveNoticeMc"), 1) << "once";
}

// Each save, an hour since the player was last in the house (unless the case says otherwise),
// and the card's lines when the house shows; no lines, no card. The base: nobody home (a
// weekday, minit 60 once the hour is counted) and every toy resting (its time ahead of the
// clock, which was set back).
TEST(WelcomeBack, TheCardSaysWhatHappenedWhileThePlayerWasAway) {
  struct Case {
    const char* what;
    std::string save;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"nothing to say", "", {}},
      {"two strays due, one still on its way",
       "set item1Set 1\nset nora1 3\nset count1 3600\nset nora1time " + at(-4000) +
           "\nset item2Set 14\nset nora2 17\nset count2 7200\nset nora2time " + at(-7300) +
           "\nset item3Set 7\nset nora3 9\nset count3 3600\nset nora3time " + at(-3000),
       {"2 cats are waiting in the garden"}},
      {"one stray due",
       "set item4Set 10\nset nora4 26\nset count4 3600\nset nora4time " + at(-3700),
       {"A cat is waiting in the garden"}},
      {"five toys rested",
       "set item1time " + at(-700) + "\nset item2time " + at(-700) + "\nset item3time " + at(-700) +
           "\nset item7time " + at(-700) + "\nset item9time " + at(-700),
       {"5 toys are ready"}},
      {"one toy rested", "set item12time " + at(-4000), {"A toy is ready"}},
      {"a bird due", "set esa 4\nset toriTime " + at(-2700), {"A bird is at the feeder"}},
      {"seed still waiting for its bird", "set esa 2\nset toriTime " + at(-3000), {}},
      {"the father home at the weekend", "set week 3\nset minit 50", {"Father is home"}},
      {"two home", "set minit 65", {"Daughter and Mother are home"}},
      {"all three home", "set minit 90", {"Everyone is home"}},
      {"everything at once",
       "set item1Set 1\nset nora1 3\nset count1 3600\nset nora1time " + at(-4000) +
           "\nset item5time " + at(-900) + "\nset esa 4\nset toriTime " + at(-3000) +
           "\nset minit 65",
       {"A cat is waiting in the garden", "A toy is ready", "A bird is at the feeder",
        "Daughter and Mother are home"}},
      {"nine minutes away",
       "set nowtime " + at(-540) + "\nset esa 4\nset toriTime " + at(-2700),
       {}},
      {"ten minutes away",
       "set nowtime " + at(-600) + "\nset esa 4\nset toriTime " + at(-2700),
       {"A bird is at the feeder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    std::string save = "set nowtime " + at(-7200) + "\nset week 1\nset minit 0";
    for (int n = 1; n <= 12; ++n) save += "\nset item" + std::to_string(n) + "time " + at(86400);
    g.startInHouse(3, save + "\n" + c.save);
    g.run("tick");
    rt::Clip& card = g.d.clip("welcomeBackMc");
    if (c.lines.empty()) {
      EXPECT_EQ(card.currentFrame(), 1);
      continue;
    }
    ASSERT_EQ(card.currentFrame(), static_cast<int>(c.lines.size()) + 1);
    EXPECT_EQ(static_cast<rt::TextField&>(card.child("titleText")).text(), "Welcome back!");
    EXPECT_EQ(shownLines(g, "welcomeBackMc"), c.lines);
  }
}

TEST(WelcomeBack, ShowsOncePerReturnOfTenMinutesAndTapsGoThrough) {
  Game g;
  // Nobody home (minit 60 once the two hours are counted), every toy ready, a bird due.
  g.startInHouse(
      3, "set nowtime " + at(-7200) + "\nset minit 0\nset esa 4\nset toriTime " + at(-3000));
  g.run("tick");
  ASSERT_EQ(g.frameOf("welcomeBackMc"), 3) << "the toys and the bird";

  // The fish tank's spot lies under the card: a tap there pays.
  ASSERT_TRUE(landsIn(g, 150, 660, "game.room3.spot2Mc"));
  int coin = g.propInt("game", "coin");
  g.run("tapxy 150 660\ntick");
  EXPECT_EQ(g.propInt("game", "coin"), coin + 2);

  g.run("advance 5.9\ntick");
  EXPECT_EQ(g.frameOf("welcomeBackMc"), 3);
  g.run("advance 0.1\ntick");
  EXPECT_EQ(g.frameOf("welcomeBackMc"), 1) << "gone after a few seconds";
  g.run("advance 60\ntick 5\nswipe left\ntick 30\nswipe right\ntick 30");
  EXPECT_EQ(g.frameOf("welcomeBackMc"), 1) << "once per return";

  g.run("background\nadvance 540\nforeground\ntick 5");
  EXPECT_EQ(g.frameOf("welcomeBackMc"), 1) << "nine minutes away is not a return";
  g.run("background\nadvance 600\nforeground\ntick");
  EXPECT_GT(g.frameOf("welcomeBackMc"), 1) << "ten minutes is";
  g.run("background\ntick");
  EXPECT_EQ(g.frameOf("welcomeBackMc"), 1) << "not left over for the next return";
}

// All three at once, settled: the screen holds still (the shell draws nothing new).
TEST(Notices, AllTogetherKeepAStillScreenStill) {
  Game g;
  g.startInHouse(3, "set nowtime " + at(-7200) + "\nset esa 4\nset toriTime " + at(-3000));
  g.d.memory()->setFailing(true);
  g.d.memory()->setNotice("Your house was restored from a backup");
  g.run("tap game.room3.spot9Mc.catMc\ntick 60");
  ASSERT_GT(g.frameOf("welcomeBackMc"), 1);
  ASSERT_GT(g.frameOf("saveNoticeMc"), 1);
  ASSERT_GT(g.frameOf("saveWarningMc"), 1);
  g.d.stage().clearChanged();
  g.run("tick 10");
  EXPECT_FALSE(g.d.stage().changed());
}

}  // namespace
