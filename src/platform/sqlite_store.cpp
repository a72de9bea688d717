#include "platform/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/save_folder.h"

namespace platform {

namespace {

constexpr const char* kFormat = "whiskerhouse-save-1";

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string columnText(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p ? std::string(p, sqlite3_column_bytes(s, col)) : std::string();
}

// Steps a statement that returns no rows and makes it ready to run again.
bool run(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc == SQLITE_DONE;
}

// SQLite's check reports run over many lines, and keys may hold anything: the log gets one
// line, with such parts cut short.
std::string oneLine(std::string text, size_t max = std::string::npos) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (text.size() > max) text = text.substr(0, max) + "...";
  return text;
}

bool hasContent(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

bool hasSqliteHeader(const std::string& path) {
  char head[16] = {};
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  return n == static_cast<ssize_t>(sizeof head) && std::memcmp(head, "SQLite format 3", 16) == 0;
}

}  // namespace

void SqliteBackend::Finalize::operator()(sqlite3_stmt* s) const {
  sqlite3_finalize(s);
}

SqliteBackend::SqliteBackend(std::string dir, Log log)
    : dir_(std::move(dir)), path_(dir_ + "/save.db"), log_(std::move(log)) {
  rt::ValueMap rows;
  std::string badRows;
  Status s = connect(true, &rows, &badRows);
  if (s.outcome == Outcome::Broken) {
    close();
    std::string error;
    std::string moved = moveSaveAside(path_, error);
    if (moved.empty()) {
      report("save store: " + path_ + " is not a readable save (" + s.reason +
             ") and could not be moved aside (" + error + "); playing on without saving");
      return;
    }
    std::string line = "save store: " + path_ + " was not a readable save (" + s.reason +
                       "); moved it to " + moved + " and started a fresh store";
    rows.clear();
    badRows.clear();
    s = connect(true, &rows, &badRows);
    if (s.outcome != Outcome::Ok) line += ", which could not be opened either (" + s.reason + ")";
    report(line);
  } else if (s.outcome == Outcome::Failed) {
    report("save store: cannot open " + path_ + " (" + s.reason + "); playing on without saving");
  }
  if (s.outcome != Outcome::Ok) {
    close();
    return;
  }
  readable_ = true;
  firstLoad_ = std::move(rows);
  if (!badRows.empty()) report(badRows);
}

SqliteBackend::~SqliteBackend() {
  close();
}

void SqliteBackend::report(const std::string& line) {
  if (log_) log_(oneLine(line));
}

void SqliteBackend::close() {
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  erase_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqliteBackend::Stmt SqliteBackend::prepare(const char* sql, int& rc) {
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  return Stmt(s);
}

// Opens the connection. The first open of a run also makes the folder and checks the file
// before anything is written to it, so a file found broken is moved aside as it was.
SqliteBackend::Status SqliteBackend::connect(bool firstOpen, rt::ValueMap* rows,
                                             std::string* badRows) {
  close();
  std::string error;
  if (firstOpen && !makePrivateDirs(dir_, error)) return {Outcome::Failed, error};
  // Made here so it is private whatever the umask; SQLite gives -wal and -shm the same mode.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  } else if (errno != EEXIST) {
    return {Outcome::Failed, std::string("creating the file: ") + std::strerror(errno)};
  }
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return {Outcome::Failed, sqlite3_errstr(rc)};
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 1000);  // another process briefly holding the file
  // Until the file is known to be ours, closing must not checkpoint into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool empty = false;
  if (firstOpen) {
    if (Status s = checkFile(empty); s.outcome != Outcome::Ok) return s;
    if (!empty && rows) {
      if (Status s = readRows(*rows, *badRows); s.outcome != Outcome::Ok) return s;
    }
  }
  rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr,
                    nullptr);
  if (rc != SQLITE_OK) {
    return {isDamage(rc) ? Outcome::Broken : Outcome::Failed, sqlite3_errmsg(db_)};
  }
  if (empty) {
    if (Status s = createSchema(); s.outcome != Outcome::Ok) return s;
  }
  if (Status s = prepareStatements(); s.outcome != Outcome::Ok) return s;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

// A save passes the quick check and has our format row and our kv table; a file with no
// tables at all (new, or zero bytes) is an empty save.
SqliteBackend::Status SqliteBackend::checkFile(bool& empty) {
  auto damaged = [&](int rc, const std::string& what) {
    bool schema = (rc & 0xff) == SQLITE_ERROR;  // no such table or column
    return Status{isDamage(rc) || schema ? Outcome::Broken : Outcome::Failed,
                  what + ": " + sqlite3_errmsg(db_)};
  };
  int rc = 0;
  Stmt check = prepare("PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return damaged(rc, "quick check");
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return damaged(rc, "quick check");
  if (std::string result = columnText(check.get(), 0); result != "ok") {
    return {Outcome::Broken, "quick check: " + oneLine(result, 160)};
  }

  Stmt tables = prepare("SELECT count(*) FROM sqlite_master", rc);
  if (rc != SQLITE_OK || (rc = sqlite3_step(tables.get())) != SQLITE_ROW) {
    return damaged(rc, "schema");
  }
  empty = sqlite3_column_int(tables.get(), 0) == 0;
  // SQLite reads a file too short for its header (one byte) as an empty database: a file
  // with bytes in it that is no SQLite file is kept aside, not written over.
  if (empty && hasContent(path_) && !hasSqliteHeader(path_))
    return {Outcome::Broken, "not an SQLite file"};
  if (empty) return {};

  Stmt meta = prepare("SELECT format FROM meta", rc);
  if (rc != SQLITE_OK) return damaged(rc, "not a save of this game");
  rc = sqlite3_step(meta.get());
  if (rc != SQLITE_ROW) {
    return rc == SQLITE_DONE ? Status{Outcome::Broken, "no format row"} : damaged(rc, "format");
  }
  if (std::string format = columnText(meta.get(), 0); format != kFormat) {
    return {Outcome::Broken, "format \"" + oneLine(format, 40) + "\" is not " + kFormat};
  }
  Stmt kv = prepare("SELECT key, kind, value FROM kv", rc);
  if (rc != SQLITE_OK) return damaged(rc, "values table");
  return {};
}

SqliteBackend::Status SqliteBackend::createSchema() {
  std::string sql = std::string(
                        "BEGIN IMMEDIATE;"
                        "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
                        " value TEXT NOT NULL);"
                        "CREATE TABLE meta(format TEXT NOT NULL);"
                        "INSERT INTO meta VALUES('") +
                    kFormat + "');COMMIT";
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  Status s{Outcome::Failed, std::string("creating tables: ") + sqlite3_errmsg(db_)};
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return s;
}

SqliteBackend::Status SqliteBackend::prepareStatements() {
  struct {
    Stmt& stmt;
    const char* sql;
  } all[] = {
      {begin_, "BEGIN IMMEDIATE"},
      {commit_, "COMMIT"},
      {rollback_, "ROLLBACK"},
      {upsert_,
       "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"
       " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {erase_, "DELETE FROM kv WHERE key = ?1"},
  };
  for (auto& [stmt, sql] : all) {
    int rc = 0;
    stmt = prepare(sql, rc);
    if (rc != SQLITE_OK) {
      return {isDamage(rc) ? Outcome::Broken : Outcome::Failed,
              std::string("preparing statements: ") + sqlite3_errmsg(db_)};
    }
  }
  return {};
}

// Reads every row. A row that does not read back as a value of its recorded kind is left
// out and described in `badRows`; only a failure to read the table at all fails.
SqliteBackend::Status SqliteBackend::readRows(rt::ValueMap& out, std::string& badRows) {
  int rc = 0;
  Stmt s = prepare("SELECT key, kind, value FROM kv", rc);
  int bad = 0;
  std::string first;
  while (rc == SQLITE_OK && (rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    std::string key = columnText(s.get(), 0);
    std::string why;
    if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT ||
        sqlite3_column_type(s.get(), 1) != SQLITE_INTEGER ||
        sqlite3_column_type(s.get(), 2) != SQLITE_TEXT) {
      why = "wrong column types";
    } else {
      rt::ParseResult parsed = rt::parseValue(columnText(s.get(), 2));
      int64_t kind = sqlite3_column_int64(s.get(), 1);
      if (!parsed.value) {
        why = parsed.error;
      } else if (kind != static_cast<int64_t>(parsed.value->kind())) {
        why = "kind " + std::to_string(kind) + " does not match its value";
      } else if (!parsed.value->isUnset()) {
        out.insert_or_assign(std::move(key), std::move(*parsed.value));
      }
    }
    if (!why.empty() && bad++ == 0) first = "key \"" + oneLine(key, 40) + "\": " + why;
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) {
    return {isDamage(rc) ? Outcome::Broken : Outcome::Failed,
            std::string("reading values: ") + sqlite3_errmsg(db_)};
  }
  if (bad > 0) {
    badRows = "save store: skipped " + std::to_string(bad) + " unreadable rows in " + path_ +
              " (first " + first + ")";
  }
  return {};
}

rt::ValueMap SqliteBackend::load() {
  if (firstLoad_) {
    rt::ValueMap rows = std::move(*firstLoad_);
    firstLoad_.reset();
    return rows;
  }
  rt::ValueMap rows;
  std::string badRows;  // already reported when the file was opened
  if (ensureOpen()) readRows(rows, badRows);
  return rows;
}

bool SqliteBackend::ensureOpen() {
  if (db_ && !reopen_) return true;
  // Never write into a save that could not be read: that would mix old and new values.
  if (!readable_ && hasContent(path_)) return false;
  reopen_ = true;
  if (connect(!readable_, nullptr, nullptr).outcome != Outcome::Ok) {
    close();
    return false;
  }
  readable_ = true;
  reopen_ = false;
  return true;
}

bool SqliteBackend::writeRow(const std::string& key, const rt::Value& value) {
  sqlite3_stmt* s = value.isUnset() ? erase_.get() : upsert_.get();
  std::string text;  // bound without a copy, so it must outlive the step
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (!value.isUnset()) {
    text = rt::formatValue(value);
    sqlite3_bind_int(s, 2, static_cast<int>(value.kind()));
    sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  bool ok = run(s);
  sqlite3_clear_bindings(s);
  return ok;
}

bool SqliteBackend::write(const rt::ValueMap& changes) {
  if (changes.empty()) return true;
  firstLoad_.reset();  // from now on load() reads what is on disk
  if (!ensureOpen()) return false;
  bool ok = run(begin_.get());
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
    ok = writeRow(it->first, it->second);
  }
  ok = ok && run(commit_.get());
  if (!ok) {
    if (!sqlite3_get_autocommit(db_)) run(rollback_.get());
    reopen_ = true;
    return false;
  }
  return true;
}

}  // namespace platform
