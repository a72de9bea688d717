/*
 * Copies the save through SQLite's own backup calls, lists the copies and prunes old ones. The
 * file name records when a backup was made: backupSave writes the stamp, backupTime reads it back
 * and so decides which names count, and listBackups sorts by it. Old backups are deleted only once
 * the new one has its final name, so a failed run costs none of them.
 */
#include "platform/save_backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "platform/save_folder.h"

namespace platform {

namespace {

constexpr size_t kKeep = 7;
constexpr size_t kStampLen = 15;  // yyyymmdd-hhmmss

std::string errnoText(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// The reason only ever names the occasion; whatever it holds, it cannot change the path.
std::string cleanReason(const std::string& reason) {
  std::string out;
  // "Before Import!" comes out as "before-import": capitals are lowered, a run of other bytes
  // becomes one dash, and dashes at either end are dropped.
  for (char c : reason) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a'), plain = true;
    if (plain) {
      out += c;
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
    if (out.size() >= 24) break;
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

// The folder of backups, made private when this makes it; an existing one must be a folder
// of its own, not a link to somewhere else.
bool backupFolder(const std::string& dir, std::string& error) {
  if (::mkdir(dir.c_str(), 0700) == 0) {
    ::chmod(dir.c_str(), 0700);  // whatever the umask
    return true;
  }
  struct stat st;
  if (errno != EEXIST) {
    error = errnoText(dir);
  } else if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = dir + ": not a folder";
  } else {
    return true;
  }
  return false;
}

bool fsyncPath(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Copies the save page by page into `to`, a new empty file, and leaves it a file that
// stands alone (no -wal beside it).
bool copySave(const std::string& from, const std::string& to, std::string& error) {
  sqlite3* src = nullptr;
  sqlite3* dst = nullptr;
  int rc =
      sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(src, 1000);
    // No create flag: the file must be there already, which keeps the private mode backupSave gave
    // it.
    rc = sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) error = std::string("opening the copy: ") + sqlite3_errstr(rc);
  } else {
    error = "opening the save: " + std::string(sqlite3_errstr(rc));
  }
  if (rc == SQLITE_OK) {
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) {
      rc = sqlite3_errcode(dst);
      error = std::string("copying: ") + sqlite3_errmsg(dst);
    } else {
      // -1 copies all pages in one step, and success is SQLITE_DONE, not SQLITE_OK. The result of
      // finish then takes its place, while a failed step keeps its own code.
      rc = sqlite3_backup_step(b, -1);
      int finished = sqlite3_backup_finish(b);
      if (rc == SQLITE_DONE) rc = finished;
      if (rc != SQLITE_OK) error = std::string("copying: ") + sqlite3_errstr(rc);
    }
  }
  if (rc == SQLITE_OK) {
    // The copied header still says WAL, the mode the store sets; without this a reader would want
    // a -wal and -shm beside the backup.
    rc = sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = std::string("finishing the copy: ") + sqlite3_errmsg(dst);
  }
  sqlite3_close_v2(dst);
  sqlite3_close_v2(src);
  return rc == SQLITE_OK;
}

// Sort key of a backup: its stamp, then when the file was last written (two in one second).
struct Entry {
  std::string name;
  std::tuple<std::string, long long, std::string> key;
};

}  // namespace

std::time_t backupTime(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  // The shortest name has 5 + 15 + 3 = 23 characters, as in save-20260102-030405.db; the length
  // test also keeps index 20 below in range.
  if (!name.starts_with("save-") || !name.ends_with(".db") || name.size() < 5 + kStampLen + 3)
    return -1;
  std::string stamp = name.substr(5, kStampLen);
  char rest = name[5 + kStampLen];
  if (rest != '.' && rest != '-') return -1;
  for (size_t i = 0; i < stamp.size(); ++i) {
    bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    // Index 8 is the dash between date and time; the other 14 characters must be digits, so the
    // stoi calls below cannot throw.
    if (i == 8 ? stamp[i] != '-' : !digit) return -1;
  }
  std::tm tm{};
  tm.tm_year = std::stoi(stamp.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(stamp.substr(4, 2)) - 1;
  tm.tm_mday = std::stoi(stamp.substr(6, 2));
  tm.tm_hour = std::stoi(stamp.substr(9, 2));
  tm.tm_min = std::stoi(stamp.substr(11, 2));
  tm.tm_sec = std::stoi(stamp.substr(13, 2));
  // Reads the fields as UTC, matching gmtime_r in backupSave. Fields out of range carry over:
  // month 13 of 2026 becomes January 2027.
  return ::timegm(&tm);
}

std::vector<std::string> listBackups(const std::string& dataDir) {
  const std::string dir = dataDir + "/backups";
  std::vector<Entry> found;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      struct stat st;
      // The name is tested first, so hidden half copies drop out at once; lstat then leaves out
      // links and folders.
      if (backupTime(name) < 0 || ::lstat((dir + "/" + name).c_str(), &st) != 0 ||
          !S_ISREG(st.st_mode))
        continue;
      long long written =
          static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
      found.push_back({name, {name.substr(5, kStampLen), written, name}});
    }
    ::closedir(d);
  }
  // Newest first. The write time has to count before the name: by name alone a plain .db would
  // rank above the later -2.db of the same second, since '-' sorts below '.'.
  std::sort(found.begin(), found.end(),
            [](const Entry& a, const Entry& b) { return a.key > b.key; });
  std::vector<std::string> paths;
  for (const Entry& e : found) paths.push_back(dir + "/" + e.name);
  return paths;
}

std::string backupSave(const std::string& dataDir, const std::string& reason, std::string& error) {
  const std::string dir = dataDir + "/backups";
  struct stat st;
  if (::lstat((dataDir + "/save.db").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = errno == ENOENT ? "there is no save to back up" : dataDir + "/save.db: not a file";
    return {};
  }
  if (!backupFolder(dir, error)) return {};

  std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string base = dir + "/save-" + stamp;
  if (std::string r = cleanReason(reason); !r.empty()) base += "-" + r;

  // Written whole under a name no listing takes, then renamed: a backup is never half a file.
  std::string part;
  int fd = -1;
  // O_EXCL gives a file that is surely new, so a later unlink removes our own. Only a taken name
  // is worth another number.
  for (int n = 0; n < 100 && fd < 0; ++n) {
    part = dir + "/.copy-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = errnoText(part);
    return {};
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  // SQLite's no-follow flag refuses a link anywhere in the path, so the folders are resolved
  // first; substr leaves the "/.copy-..." part to append. The sync must come before the rename, or
  // a crash could leave the final name on missing bytes.
  if (!copySave(resolvedDir(dataDir) + "/save.db", resolvedDir(dir) + part.substr(dir.size()),
                error) ||
      !fsyncPath(part, O_RDONLY)) {
    if (error.empty()) error = errnoText("writing " + part);
    ::unlink(part.c_str());  // our own half copy; the save itself is untouched
    return {};
  }
  std::string target;
  // rename would replace an existing file, so a free name is looked for: a second backup in the
  // same second with the same reason ends in -2.db.
  for (int n = 1; n < 100 && target.empty(); ++n) {
    std::string candidate = n == 1 ? base + ".db" : base + "-" + std::to_string(n) + ".db";
    if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) target = candidate;
  }
  if (target.empty() || std::rename(part.c_str(), target.c_str()) != 0) {
    error = target.empty() ? "no free name in " + dir : errnoText("naming " + target);
    ::unlink(part.c_str());
    return {};
  }
  fsyncPath(dir, O_RDONLY | O_DIRECTORY);

  std::vector<std::string> all = listBackups(dataDir);
  // With 8 backups listed, index 7, the oldest, goes. Files whose names backupTime refuses are not
  // in the list and stay.
  for (size_t i = kKeep; i < all.size(); ++i) ::unlink(all[i].c_str());
  return target;
}

}  // namespace platform
