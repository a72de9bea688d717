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

}  // namespace
