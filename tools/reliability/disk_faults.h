// Faults of the disk under a running game: the disk fills up, the folder turns read-only, the
// game starts on a full disk or a read-only folder. Each scenario plays the game through the
// fault and checks that it goes on with the values in memory, logs the failure once, never
// leaves a half-written save, and writes everything at the first flush that succeeds again.
//
// The faults are real: a small tmpfs filled to the last byte, an ext4 image that the kernel
// turns read-only under open files (as it does on a disk error), a read-only bind mount. They
// need root and run in a mount namespace of their own, so nothing stays mounted after the
// process. Without mounts the full disk falls back to RLIMIT_FSIZE; a scenario that cannot run
// here says so and is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "random_play.h"

namespace reliability {

struct DiskFaultOptions {
  std::string workDir;  // empty: $TMPDIR or /tmp
  uint64_t seed = 1;
  long inputsBefore = 150;  // random inputs before the fault
  long inputsDuring = 300;  // ... while it lasts
  long inputsAfter = 200;   // ... after it (at most, to see a flush succeed)
};

struct DiskFaultReport {
  std::string scenario;
  std::string method;  // how the fault was made, or why it was skipped
  bool skipped = false;
  long flushesBefore = 0;   // flushes written before the fault
  long flushesRefused = 0;  // flushes the backend refused during it
  long flushesThrough = 0;  // flushes that still got written during it
  long failureLines = 0;    // log lines about failed writes during the fault
  std::string fault;        // empty: as it should be
  PlayStats stats;
  std::string summary() const;
};

enum class DiskScenario { FullDuringPlay, ReadOnlyDuringPlay, StartOnFullDisk, StartReadOnly };
const char* scenarioName(DiskScenario s);

DiskFaultReport runDiskFault(DiskScenario s, const DiskFaultOptions& options);

}  // namespace reliability
