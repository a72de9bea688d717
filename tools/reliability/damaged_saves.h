// Damaged saves: a corpus of save folders the game must survive — files that are no save at
// all (kept aside, a fresh store started), saves of this game with rows that do not read
// back, and readable saves whose values are of the wrong kind or out of every range the game
// knows — and the check that plays each one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "random_play.h"
#include "runtime/save_store.h"

namespace reliability {

// Every key the game keeps, with the kind it writes.
struct SaveKey {
  std::string name;
  rt::ValueKind kind;
};
const std::vector<SaveKey>& saveKeys();

struct DamagedCase {
  enum class Expect {
    Kept,      // a readable save: it stays where it is
    SetAside,  // no readable save: moved aside byte for byte, a fresh store started
    Either,    // depends on what SQLite can still read (truncated files)
    Unopened,  // cannot be opened at all: left alone, play goes on without saving
  };
  std::string name;
  std::function<void(const std::string& dir)> write;  // makes dir/save.db
  Expect expect = Expect::Kept;
};

// The whole corpus, in a fixed order; values that need a time use the default start clock.
// Keys of one family (fcat1..fcat30, item1time..item12time, …) share their code and are
// damaged together; `everyKeyAlone` adds the same damage to each key alone.
std::vector<DamagedCase> damagedCases(bool everyKeyAlone = false);

struct CaseResult {
  std::string fault;  // empty: survived
  bool setAside = false;
  PlayStats stats;
};

// Writes the case into a fresh folder under `workBase`, starts the game on it and plays
// `inputs` random inputs; any crash-free fault (a strict-mode failure, a wrong set-aside, a
// store that fails its integrity check at the end) comes back in `fault`.
CaseResult playDamagedCase(const DamagedCase& c, uint64_t seed, long inputs,
                           const std::string& workBase = "");

}  // namespace reliability
