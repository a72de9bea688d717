// Faults of the disk under a running game: a full disk and a read-only folder, during play
// and at the start. Needs root for its mounts; a scenario that cannot run here is skipped
// and says why.
#include <gtest/gtest.h>

#include "disk_faults.h"

namespace reliability {
namespace {

class DiskFault : public ::testing::TestWithParam<DiskScenario> {};

TEST_P(DiskFault, TheGamePlaysOnAndWritesEverythingOnceTheDiskTakesWritesAgain) {
  DiskFaultOptions o;
  o.seed = 17;
  DiskFaultReport r = runDiskFault(GetParam(), o);
  std::cout << r.summary() << "\n";
  if (r.skipped) GTEST_SKIP() << r.method;
  EXPECT_EQ(r.fault, "");
  EXPECT_GT(r.flushesBefore, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DiskFault,
                         ::testing::Values(DiskScenario::FullDuringPlay,
                                           DiskScenario::ReadOnlyDuringPlay,
                                           DiskScenario::StartOnFullDisk,
                                           DiskScenario::StartReadOnly),
                         [](const auto& p) {
                           switch (p.param) {
                             case DiskScenario::FullDuringPlay:
                               return "FullDuringPlay";
                             case DiskScenario::ReadOnlyDuringPlay:
                               return "ReadOnlyDuringPlay";
                             case DiskScenario::StartOnFullDisk:
                               return "StartOnFullDisk";
                             case DiskScenario::StartReadOnly:
                               return "StartReadOnly";
                           }
                           return "Unknown";
                         });

}  // namespace
}  // namespace reliability
