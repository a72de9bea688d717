// Small file helpers the campaigns share.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/save_store.h"

namespace reliability {

// A fresh folder inside `base` (empty: $TMPDIR or /tmp), removed with all it holds at the end.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& base = "", const char* prefix = "wh-rel-");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Names of the entries of `dir`, sorted; none when it is missing.
std::vector<std::string> listDir(const std::string& dir);
// Entries of `dir` whose name holds ".broken-": saves the backend moved aside.
std::vector<std::string> movedAside(const std::string& dir);

// `PRAGMA integrity_check` of the SQLite file at `path` through a connection of its own:
// "ok", or what it reports (or why it could not run). A read-write connection is the last
// one to close, so it checkpoints a WAL left behind into the file and deletes it; a read-only
// one leaves the files as they are.
std::string integrityCheck(const std::string& path, bool readOnly = false);

// The save's files in `from` (save.db and its -wal and -shm, those there are) copied byte for
// byte into `to`, made when missing; a check can then open the copy and leave the originals to
// the game's next start exactly as they were. Throws std::runtime_error when it cannot.
void copySaveFiles(const std::string& from, const std::string& to);

// The bytes of the save's files in `dir`, name by name (to tell whether anything touched them).
std::vector<std::pair<std::string, std::string>> saveFileBytes(const std::string& dir);

// The rows of the save at `path` as they are on disk, through a read-only connection of its
// own (nothing is written, not even a checkpoint); `error` says why when it cannot.
rt::ValueMap readSaveFile(const std::string& path, std::string* error);

// Every value the save in `dir` holds, through the game's backend; `log` gets its lines.
rt::ValueMap loadSave(const std::string& dir, std::vector<std::string>* log);

}  // namespace reliability
