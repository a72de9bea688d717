// The kill campaign: a child plays random sessions of the headless game on a SQLite save and
// journals every flush; the parent kills it with SIGKILL at a random moment and checks the
// save: it opens where it is (not moved aside), passes `PRAGMA integrity_check`, and equals
// the state before the child plus a prefix of the journal, whole flushes only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reliability {

struct KillOptions {
  int kills = 500;
  uint64_t seed = 1;
  std::string child;    // the whiskerhouse-reliability program
  std::string workDir;  // a fresh folder is made inside; empty: $TMPDIR or /tmp
  int minDelayMs = 20;  // how long the child plays before the kill
  int maxDelayMs = 700;
  double freshShare = 0.15;  // rounds that start from an empty folder (a first start, a new game)
  bool verbose = false;
};

struct KillResult {
  int kills = 0;
  int fresh = 0;             // rounds begun on an empty folder
  long flushes = 0;          // journaled flushes, all rounds
  long multiKeyFlushes = 0;  // ... of more than one key
  long purchaseFlushes = 0;  // ... holding `coin` and a `dai2`..`dai6` or `esa`
  long newGameFlushes = 0;   // ... holding the whole new-game table
  long failedFlushes = 0;    // flushes the backend refused
  int inFlight = 0;          // kills that came between a flush's journal line and its end
  int inFlightApplied = 0;   // ... of which the save held the flush
  int inFlightMultiKey = 0;  // ... whose flush had more than one key
  std::vector<std::string> faults;

  std::string summary() const;
};

KillResult runKillCampaign(const KillOptions& options);

// The child's side: plays until killed. Returns only on a fault (exit status 3, stderr says).
int killChild(const std::string& dataDir, const std::string& journal, uint64_t seed);

}  // namespace reliability
