// A journal of a store's flushes, kept beside the save by a process that may die at any
// moment. Each flush's changed keys and values are one line, written and fsynced before the
// backend commits; whether the backend took them follows on a line of its own. After the
// process died, the save must equal the state before it plus every flush that was written —
// with or without the last one when its outcome never made it to the journal.
#pragma once

#include <string>
#include <vector>

#include "runtime/save_store.h"

namespace reliability {

class JournalWriter {
 public:
  // Appends to `path` (made when missing); throws std::runtime_error when it cannot.
  explicit JournalWriter(const std::string& path);
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Journals every flush of `store` from now on.
  void watch(rt::SaveStore& store);
  void before(const rt::ValueMap& changes);
  void after(bool written);

 private:
  void put(const std::string& line, bool sync);
  int fd_ = -1;
};

struct JournalEntry {
  enum class Outcome { Unknown, Written, Failed };
  rt::ValueMap changes;
  Outcome outcome = Outcome::Unknown;
};

// The entries of a journal; a last line cut short by the death is dropped (its flush never
// reached the backend).
std::vector<JournalEntry> readJournal(const std::string& path);

struct JournalCheck {
  bool ok = false;
  bool lastInFlight = false;  // the last flush's outcome was never journaled
  bool lastApplied = false;   // ... and the save holds it
  std::string fault;          // what differs, when not ok
};

// Compares what a save holds with `base` plus the journal's flushes.
JournalCheck checkAgainstJournal(const rt::ValueMap& base, const std::vector<JournalEntry>& entries,
                                 const rt::ValueMap& found);

// base with `changes` applied (an unset value removes its key).
void applyChanges(rt::ValueMap& base, const rt::ValueMap& changes);

// The first key whose value differs, by text form (so NaN equals NaN and -0.0 differs from
// 0.0), as "KEY holds FOUND, expected WANT"; empty when they are the same.
std::string firstDifference(const rt::ValueMap& want, const rt::ValueMap& found);

}  // namespace reliability
