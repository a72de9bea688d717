// The save store on disk: one SQLite file, <dir>/save.db, kept by one running game at a time
// (<dir>/save.lock), with daily copies in <dir>/backups/ (save_backups.h).
//
// Each key is a row of kv(key, kind, value): value is the key's text form and kind its
// ValueKind number, so kinds come back exactly. A meta row names the format, so a foreign
// SQLite file is told apart. Every write is one transaction, durable at commit. The file is
// only data: a save holding anything besides these two tables is not taken as ours.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/save_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// What a game says, and does no more, when another running game has its save.
inline constexpr const char* kSaveInUse = "Whisker House is already open";

class SqliteBackend : public rt::StoreBackend {
 public:
  using Log = std::function<void(const std::string&)>;

  // Opens dir/save.db, making the folder (0700) and the file (0600) when missing, and holds
  // the save for this process. A file that is not a readable save is moved aside (see
  // moveSaveAside) and the newest sound backup takes its place, or a fresh store starts, with
  // one line to `log`; so are rows that do not read back, which are skipped. A save of ours
  // that holds other things too (a trigger, a view) is moved aside and its rows carried over.
  // When the save cannot be opened at all, play goes on without saving and writes fail.
  SqliteBackend(std::string dir, Log log);
  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  rt::ValueMap load() override;
  bool write(const rt::ValueMap& changes) override;
  // Once, after the save was restored from a backup: the sentence for the player.
  std::string takeNotice() override;

  // Another running game holds this save: nothing of it was opened or touched, every write
  // fails, and the caller is to say kSaveInUse and leave.
  bool inUse() const { return inUse_; }

  const std::string& path() const { return path_; }

 private:
  enum class Outcome {
    Ok,
    Broken,   // no save of ours: kept aside
    Foreign,  // our save with other things in it: kept aside, its rows carried over
    Failed,   // could not be opened now; nothing is wrong with it
    InUse,    // another game holds it
  };
  struct Status {
    Outcome outcome = Outcome::Ok;
    std::string reason;
  };
  struct Finalize {
    void operator()(sqlite3_stmt* s) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, Finalize>;

  Status connect(bool firstOpen, rt::ValueMap* rows, std::string* badRows);
  static Status checkFile(sqlite3* db, const std::string& path, bool& empty);
  Status holdSave();
  Status companionLinks() const;
  std::string restoreBackup(std::string& notice);
  void backupIfDue();
  Status createSchema();
  Status prepareStatements();
  Status readRows(rt::ValueMap& out, std::string& badRows);
  Stmt prepare(const char* sql, int& rc);
  bool ensureOpen();
  bool writeRow(const std::string& key, const rt::Value& value);
  void close();
  void report(const std::string& line);

  std::string dir_;
  std::string path_;
  Log log_;
  sqlite3* db_ = nullptr;
  Stmt begin_, commit_, rollback_, upsert_, erase_;
  std::optional<rt::ValueMap> firstLoad_;  // what the opening checks read, handed to load()
  bool readable_ = false;  // the save on disk was read, so writing into it loses nothing
  bool reopen_ = false;    // a write failed: open the connection afresh before the next
  bool inUse_ = false;
  int lockFd_ = -1;         // flock'ed for the life of the backend; the kernel lets go at exit
  int64_t backupDay_ = -1;  // UTC day of the newest backup known
  std::string notice_;
};

}  // namespace platform
