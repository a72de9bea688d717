// The kill campaign: a child plays random sessions of the headless game (or the desktop game
// plays by itself) on a SQLite save and journals every flush; the parent kills it with SIGKILL
// at a random moment and checks the save as the next start finds it: a byte copy of its files,
// opened read-only, passes `PRAGMA integrity_check` and equals the state before the child plus
// a prefix of the journal, whole flushes only; then the game's own start reads the originals,
// untouched until then, and must load the same without moving anything aside.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "journal.h"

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
  // The desktop game (whiskerhouse) to kill instead of the headless child: it runs on SDL's
  // offscreen video and dummy audio, plays by itself (--autoplay) and journals (--journal).
  std::string desktop;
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

// What a start of the game found in a save folder: the values its store loaded, and the lines
// it logged opening the save.
struct StartFound {
  rt::ValueMap values;
  std::vector<std::string> log;
};
using NextStart = std::function<StartFound(const std::string& dataDir)>;
// The game's own start (the store the headless game opens, as the desktop's does).
StartFound gameStart(const std::string& dataDir);

struct SaveCheck {
  std::vector<std::string> faults;
  JournalCheck journal;  // of what the start loaded
  rt::ValueMap loaded;   // what the start loaded
};

// Checks the save a killed game left in `dataDir` against `base` and the journal's `entries`:
// first a byte copy of its files in `copyDir`, opened read-only; then `start` reads the
// originals as they were left (faults if anything touched them before).
SaveCheck checkKilledSave(const std::string& dataDir, const std::string& copyDir,
                          const rt::ValueMap& base, const std::vector<JournalEntry>& entries,
                          const NextStart& start = gameStart);

// The child's side: plays until killed. Returns only on a fault (exit status 3, stderr says).
int killChild(const std::string& dataDir, const std::string& journal, uint64_t seed);

}  // namespace reliability
