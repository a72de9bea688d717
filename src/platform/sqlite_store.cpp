#include "platform/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

#include "platform/save_backups.h"
#include "platform/save_folder.h"

namespace platform {

namespace {

constexpr const char* kFormat = "whiskerhouse-save-1";
constexpr const char* kKvSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT NOT NULL)";
constexpr const char* kMetaSql = "CREATE TABLE meta(format TEXT NOT NULL)";
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Everything a save of ours holds besides its rows; the SQL as SQLite keeps it.
struct SchemaObject {
  const char* type;
  const char* name;
  const char* sql;  // null: none (SQLite's own index for the primary key)
};
constexpr SchemaObject kOurObjects[] = {
    {"table", "kv", kKvSql},
    {"index", "sqlite_autoindex_kv_1", nullptr},
    {"table", "meta", kMetaSql},
};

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

bool isLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A connection to a file that may have been handed to us: it only ever reads and writes
// data. No trigger fires, no view runs, and nothing in the file may call a function that
// has effects outside its value.
void guard(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_exec(db, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr);
}

// The file URI of `path`, every byte that could mean something in a URI escaped.
std::string fileUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : path) {
    bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// "24 December 2026": the day the player lived, in their own time zone.
std::string playerDate(std::time_t t) {
  static const char* months[] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
  std::tm local{};
  ::localtime_r(&t, &local);
  return std::to_string(local.tm_mday) + " " + months[local.tm_mon] + " " +
         std::to_string(local.tm_year + 1900);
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
  if (s.outcome == Outcome::InUse) {
    inUse_ = true;
    close();
    return;
  }
  if (s.outcome == Outcome::Broken || s.outcome == Outcome::Foreign) {
    close();
    std::string error;
    std::string moved = moveSaveAside(path_, error);
    if (moved.empty()) {
      report("save store: " + path_ + " is not a readable save (" + s.reason +
             ") and could not be moved aside (" + error + "); playing on without saving");
      return;
    }
    // Rows read from a save of ours are newer than any backup; they go on as plain data.
    rt::ValueMap carried;
    if (s.outcome == Outcome::Foreign) carried = std::move(rows);
    std::string line = "save store: " + path_ + " was not a readable save (" + s.reason +
                       "); moved it to " + moved;
    std::string restored = carried.empty() ? restoreBackup(notice_) : std::string();
    if (!restored.empty()) {
      line += " and restored the backup " + restored;
    } else if (!carried.empty()) {
      line += " and carried its " + std::to_string(carried.size()) +
              " readable values into a fresh store";
    } else {
      line += " and started a fresh store";
    }
    rows.clear();
    std::string carriedBad = std::move(badRows);
    badRows.clear();
    s = connect(true, &rows, &badRows);
    if (s.outcome == Outcome::Ok && !carried.empty()) {
      readable_ = true;
      if (write(carried)) {
        rows = std::move(carried);
        badRows = std::move(carriedBad);
      } else {
        s = {Outcome::Failed, "writing the values carried over"};
      }
    }
    if (s.outcome != Outcome::Ok) {
      line += ", which could not be opened either (" + s.reason + ")";
      notice_.clear();
    }
    report(line);
  } else if (s.outcome == Outcome::Failed) {
    report("save store: cannot open " + path_ + " (" + s.reason + "); playing on without saving");
  }
  if (s.outcome != Outcome::Ok) {
    close();
    return;
  }
  readable_ = true;
  if (!rows.empty()) backupIfDue();
  firstLoad_ = std::move(rows);
  if (!badRows.empty()) report(badRows);
}

SqliteBackend::~SqliteBackend() {
  close();
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string SqliteBackend::takeNotice() {
  return std::exchange(notice_, {});
}

// One running game per save: a lock on a file beside it, held while this backend lives. The
// kernel lets go of it when the process ends however it ends, so no lock outlives its game.
SqliteBackend::Status SqliteBackend::holdSave() {
  if (lockFd_ >= 0) return {};
  const std::string lockPath = dir_ + "/save.lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == ELOOP) {
    std::string error;
    std::string moved = moveSaveAside(lockPath, error);
    report("save store: " + lockPath + " was a link; " +
           (moved.empty() ? "could not move it aside (" + error + ")" : "moved it to " + moved));
    fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  // A read-only folder: the lock is still taken, on the file a run before made.
  if (fd < 0 && (errno == EROFS || errno == EACCES))
    fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {Outcome::Failed, "locking the save: " + std::string(std::strerror(errno))};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return {Outcome::InUse, kSaveInUse};
    return {Outcome::Failed, "locking the save: " + std::string(std::strerror(err))};
  }
  lockFd_ = fd;
  return {};
}

// A link in the save's own name would make the game write somewhere else: such a set is no
// save of ours.
SqliteBackend::Status SqliteBackend::companionLinks() const {
  if (isLink(path_)) return {Outcome::Broken, "the save is a link"};
  for (const char* suffix : kCompanions) {
    if (isLink(path_ + suffix))
      return {Outcome::Broken, std::string("its ") + suffix + " is a link"};
  }
  return {};
}

// Puts the newest backup that is a sound save of ours in the save's empty place; returns its
// path, with the player's sentence in `notice`, or empty when there is none.
std::string SqliteBackend::restoreBackup(std::string& notice) {
  for (const std::string& backup : listBackups(dir_)) {
    sqlite3* from = nullptr;
    int rc =
        sqlite3_open_v2((fileUri(backup) + "?immutable=1").c_str(), &from,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    bool empty = true;
    if (rc == SQLITE_OK) guard(from);
    bool sound = rc == SQLITE_OK && checkFile(from, backup, empty).outcome == Outcome::Ok && !empty;
    bool copied = false;
    if (sound) {
      int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
        sqlite3* to = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                            nullptr) == SQLITE_OK) {
          sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
          copied = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
          copied = sqlite3_backup_finish(b) == SQLITE_OK && copied;
        }
        sqlite3_close_v2(to);
        if (!copied) {
          std::string error;
          moveSaveAside(path_, error);  // a half copy: kept aside like any other
        }
      }
    }
    sqlite3_close_v2(from);
    if (copied) {
      notice = "Your house was restored from a backup of " + playerDate(backupTime(backup));
      return backup;
    }
    if (sound) break;  // the save's place could not be written: a fresh store fails the same
  }
  return {};
}

// The first open or write of a UTC day with no backup from that day makes one.
void SqliteBackend::backupIfDue() {
  const int64_t today = std::time(nullptr) / 86400;
  if (today == backupDay_) return;
  backupDay_ = today;
  for (const std::string& backup : listBackups(dir_)) {
    if (backupTime(backup) / 86400 == today) return;
  }
  std::string error;
  if (backupSave(dir_, "", error).empty()) report("save store: no backup made today: " + error);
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
  if (Status s = holdSave(); s.outcome != Outcome::Ok) return s;
  if (firstOpen) {
    if (Status s = companionLinks(); s.outcome != Outcome::Ok) return s;
  }
  // Made here so it is private whatever the umask; SQLite gives -wal and -shm the same mode.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  } else if (errno != EEXIST) {
    return {Outcome::Failed, std::string("creating the file: ") + std::strerror(errno)};
  }
  const std::string file = resolvedDir(dir_) + "/save.db";
  int rc =
      sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) return {Outcome::Failed, sqlite3_errstr(rc)};
  sqlite3_extended_result_codes(db_, 1);
  guard(db_);
  sqlite3_busy_timeout(db_, 1000);  // another process briefly holding the file
  // Until the file is known to be ours, closing must not checkpoint into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool empty = false;
  if (firstOpen) {
    Status checked = checkFile(db_, path_, empty);
    if (checked.outcome != Outcome::Ok && checked.outcome != Outcome::Foreign) return checked;
    if (!empty && rows) {
      if (Status s = readRows(*rows, *badRows); s.outcome != Outcome::Ok) return s;
    }
    if (checked.outcome == Outcome::Foreign) return checked;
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

// A save passes the integrity check, holds our two tables exactly as we make them and our
// format row; a file with no tables at all (new, or zero bytes) is an empty save. A save of
// ours that holds other objects too is Foreign. The file is tiny, so the full check is cheap,
// and it is what finds pages of another save replayed into this one from a -wal not its own.
SqliteBackend::Status SqliteBackend::checkFile(sqlite3* db, const std::string& path, bool& empty) {
  auto damaged = [&](int rc, const std::string& what) {
    bool schema = (rc & 0xff) == SQLITE_ERROR;  // no such table or column
    return Status{isDamage(rc) || schema ? Outcome::Broken : Outcome::Failed,
                  what + ": " + sqlite3_errmsg(db)};
  };
  auto prepare = [db](const char* sql, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return Stmt(s);
  };
  int rc = 0;
  Stmt check = prepare("PRAGMA integrity_check", rc);
  if (rc != SQLITE_OK) return damaged(rc, "integrity check");
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return damaged(rc, "integrity check");
  if (std::string result = columnText(check.get(), 0); result != "ok") {
    return {Outcome::Broken, "integrity check: " + oneLine(result, 160)};
  }

  Stmt objects = prepare("SELECT type, name, sql FROM sqlite_master", rc);
  if (rc != SQLITE_OK) return damaged(rc, "schema");
  int ours = 0;
  int others = 0;
  std::string other;
  while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
    const std::string type = columnText(objects.get(), 0);
    const std::string name = columnText(objects.get(), 1);
    const bool noSql = sqlite3_column_type(objects.get(), 2) == SQLITE_NULL;
    const std::string sql = columnText(objects.get(), 2);
    bool known = false;
    for (const SchemaObject& o : kOurObjects) {
      known =
          known || (type == o.type && name == o.name && (o.sql ? !noSql && sql == o.sql : noSql));
    }
    if (known) {
      ++ours;
    } else if (others++ == 0) {
      other = oneLine(type, 20) + " \"" + oneLine(name, 40) + "\"";
    }
  }
  if (rc != SQLITE_DONE) return damaged(rc, "schema");
  empty = ours + others == 0;
  // SQLite reads a file too short for its header (one byte) as an empty database: a file
  // with bytes in it that is no SQLite file is kept aside, not written over.
  if (empty && hasContent(path) && !hasSqliteHeader(path))
    return {Outcome::Broken, "not an SQLite file"};
  if (empty) return {};
  if (ours != static_cast<int>(std::size(kOurObjects))) {
    return {Outcome::Broken, "not a save of this game" + (others ? " (holds " + other + ")" : "")};
  }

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
  if (others > 0) {
    std::string more = others > 1 ? " and " + std::to_string(others - 1) + " more" : "";
    return {Outcome::Foreign, "a save of this game that also holds " + other + more};
  }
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
  // The table itself, whatever other index a handed file may hold.
  Stmt s = prepare("SELECT key, kind, value FROM kv NOT INDEXED", rc);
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
  if (inUse_) return false;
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
  backupIfDue();
  return true;
}

}  // namespace platform
