/*
 * Gives the campaigns scratch folders, copies of a save's files and several ways to read a save.
 * The SQLite helpers each open a connection of their own and close it before returning, so nothing
 * stays open between calls. readSaveFile() reads the rows directly, whereas loadSave() goes
 * through the game's backend and so shows what the game itself would load.
 */
#include "files.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/sqlite_store.h"

namespace reliability {

ScratchDir::ScratchDir(const std::string& base, const char* prefix) {
  std::string root = base;
  if (root.empty()) {
    const char* t = std::getenv("TMPDIR");
    root = t && *t ? t : "/tmp";
  }
  std::filesystem::create_directories(root);
  // mkdtemp replaces the six X in place, so it needs a writable string, which then holds the real
  // path.
  std::string tmpl = root + "/" + prefix + "XXXXXX";
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a folder in " + root);
  path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> listDir(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // With an error code, a folder that cannot be opened gives an end iterator, so the list is
  // empty.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> movedAside(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& name : listDir(dir))
    if (name.find(".broken-") != std::string::npos) out.push_back(name);
  return out;
}

namespace {

const char* const kSaveFiles[] = {"save.db", "save.db-wal", "save.db-shm"};

}  // namespace

void copySaveFiles(const std::string& from, const std::string& to) {
  std::filesystem::create_directories(to);
  for (const char* name : kSaveFiles) {
    std::error_code ec;
    // Removed even when `from` has no such file: an old -wal left in `to` would otherwise be
    // paired with the newly copied database.
    std::filesystem::remove(to + "/" + name, ec);
    if (!std::filesystem::exists(from + "/" + name, ec)) continue;
    if (!std::filesystem::copy_file(from + "/" + name, to + "/" + name, ec))
      throw std::runtime_error("copying " + from + "/" + name + ": " + ec.message());
  }
}

std::vector<std::pair<std::string, std::string>> saveFileBytes(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* name : kSaveFiles) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    // A missing file gets no entry, while an empty one gets an entry with no bytes, so comparing
    // two results also shows files that appeared or vanished.
    if (!in) continue;
    std::stringstream bytes;
    bytes << in.rdbuf();
    out.emplace_back(name, bytes.str());
  }
  return out;
}

std::string integrityCheck(const std::string& path, bool readOnly) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it must be closed after its
    // message is read.
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    return "cannot open: " + why;
  }
  std::string out;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK) {
    out = std::string("cannot check: ") + sqlite3_errmsg(db);
  } else {
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (!out.empty()) out += "; ";
      out += t ? t : "";
    }
    // A step error is appended even after rows were read, so an interrupted check can never return
    // plain "ok".
    if (rc != SQLITE_DONE) out += std::string(" (") + sqlite3_errmsg(db) + ")";
  }
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
  return out;
}

rt::ValueMap readSaveFile(const std::string& path, std::string* error) {
  rt::ValueMap out;
  sqlite3* db = nullptr;
  // Has to run before the statement and connection are closed, as the message belongs to the
  // connection. `error` is not touched on success, so callers pass an empty string.
  auto fail = [&](const std::string& why) {
    if (error) *error = why + (db ? std::string(": ") + sqlite3_errmsg(db) : "");
  };
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    fail("open");
    sqlite3_close_v2(db);
    return out;
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr) != SQLITE_OK) {
    fail("select");
  } else {
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      rt::ParseResult r = rt::parseValue(v ? v : "");
      // Rows with a null key or a value that does not parse are left out without setting `error`.
      if (k && r.value) out.insert_or_assign(k, *r.value);
    }
    if (rc != SQLITE_DONE) fail("read");
  }
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
  return out;
}

rt::ValueMap loadSave(const std::string& dir, std::vector<std::string>* log) {
  platform::SqliteBackend backend(dir, [log](const std::string& l) {
    if (log) log->push_back(l);
  });
  return backend.load();
}

}  // namespace reliability
