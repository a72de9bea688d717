// The save store on disk: one SQLite file, <dir>/save.db.
//
// Each key is a row of kv(key, kind, value): value is the key's text form and kind its
// ValueKind number, so kinds come back exactly. A meta row names the format, so a foreign
// SQLite file is told apart. Every write is one transaction, durable at commit.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/save_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteBackend : public rt::StoreBackend {
 public:
  using Log = std::function<void(const std::string&)>;

  // Opens dir/save.db, making the folder (0700) and the file (0600) when missing. A file that
  // is not a readable save is moved aside (see moveSaveAside) and a fresh store started, with
  // one line to `log`; so are rows that do not read back, which are skipped. When the save
  // cannot be opened at all, play goes on without saving and writes fail.
  SqliteBackend(std::string dir, Log log);
  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  rt::ValueMap load() override;
  bool write(const rt::ValueMap& changes) override;

  const std::string& path() const { return path_; }

 private:
  enum class Outcome { Ok, Broken, Failed };
  struct Status {
    Outcome outcome = Outcome::Ok;
    std::string reason;
  };
  struct Finalize {
    void operator()(sqlite3_stmt* s) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, Finalize>;

  Status connect(bool firstOpen, rt::ValueMap* rows, std::string* badRows);
  Status checkFile(bool& empty);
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
};

}  // namespace platform
