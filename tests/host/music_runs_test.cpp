// A mixer may report a halted run the same way as one that ended by itself; only the latter is
// a completion the game hears about.
#include "host/music_runs.h"

#include <gtest/gtest.h>

namespace {

TEST(MusicRuns, OnlyARunThatEndsByItselfCompletes) {
  host::MusicRuns runs;
  rt::ChannelId first = runs.begin();
  EXPECT_TRUE(runs.ended(first));
  EXPECT_FALSE(runs.ended(first)) << "one completion per run";

  rt::ChannelId stopped = runs.begin();
  runs.stop(stopped);
  EXPECT_FALSE(runs.ended(stopped)) << "halted by the game";

  rt::ChannelId replaced = runs.begin();
  rt::ChannelId next = runs.begin();
  EXPECT_NE(replaced, next);
  EXPECT_FALSE(runs.ended(replaced)) << "halted by a new run";
  runs.stop(replaced);  // stopping a run that is already over leaves the new one alone
  EXPECT_TRUE(runs.ended(next));
  EXPECT_FALSE(runs.ended(0));
}

// Going behind stops the music and coming back starts it again: on a host that holds the run,
// the same music asked for again goes on from where it was, anything else from the top.
TEST(MusicRuns, ARunStoppedAsTheGameGoesBehindGoesOnWhenTheSameMusicComesBack) {
  struct Case {
    const char* name;
    bool behind;  // the host said the game goes behind before the stop
    const char* again;
    int repeats;
    bool resumes;
  };
  const Case cases[] = {
      {"the same music after going behind", true, "bgm1.mp3", 10, true},
      {"other music", true, "bgm2.mp3", 10, false},
      {"the same music, another count", true, "bgm1.mp3", 3, false},
      {"stopped in play, not going behind", false, "bgm1.mp3", 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::MusicRuns runs;
    rt::ChannelId first = runs.begin("bgm1.mp3", 10).run;
    if (c.behind) runs.goingBehind();
    runs.stop(first);
    EXPECT_FALSE(runs.ended(first)) << "a held run completes nothing";
    host::MusicRuns::Begun again = runs.begin(c.again, c.repeats);
    EXPECT_EQ(again.resumes, c.resumes);
    EXPECT_NE(again.run, first);
    runs.stop(again.run);
    EXPECT_FALSE(runs.begin("bgm1.mp3", 10).resumes) << "held once, for the next run only";
  }
  host::MusicRuns runs;
  rt::ChannelId run = runs.begin("bgm1.mp3", 10).run;
  runs.goingBehind();
  EXPECT_TRUE(runs.ended(run)) << "a run that ends by itself while behind still completes";
  EXPECT_FALSE(runs.begin("bgm1.mp3", 10).resumes);
}

}  // namespace
