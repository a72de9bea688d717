/*
 * Carries a house between the SQLite save and a portable text file. Export loads the values
 * through SqliteBackend, formats them and renames a finished temporary file into place; import
 * parses the whole file before it opens the save, then hands over to replaceSave, which backs up
 * and writes one set of changes. Both stop when the backend finds the save in use, and failures
 * come back as sentences for the player.
 */
#include "platform/save_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/save_backups.h"
#include "platform/sqlite_store.h"

namespace platform {

namespace {

// Reads errno, so call it before any close or unlink that could change it.
std::string why(const std::string& what, const std::string& path) {
  return "Can't " + what + " " + path + ": " + std::strerror(errno) + ".";
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string realFolder(const std::string& dir) {
  char buf[PATH_MAX];
  return ::realpath(dir.c_str(), buf) ? std::string(buf) : std::string();
}

// The save's own files: save.db and the companions SQLite keeps beside it. Writing any of
// them would damage the save, so an export is never written there.
bool isPartOfTheSave(const std::string& path, const std::string& dataDir) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  // Both folders are resolved, so a path that reaches the data folder through a link or ".." is
  // still caught. The emptiness test keeps two folders that cannot be resolved from passing as the
  // same one.
  std::string here = realFolder(folderOf(path)), save = realFolder(dataDir);
  return !here.empty() && here == save && name.starts_with("save.db");
}

bool writeAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the text, hence the loop; zero bytes counts as failure so it
    // cannot spin.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool hasSave(const std::string& dataDir) {
  struct stat st;
  return ::stat((dataDir + "/save.db").c_str(), &st) == 0 && st.st_size > 0;
}

// What --export and --import say when a running game holds the save: they wait for it.
std::string inUse() {
  return std::string(kSaveInUse) + ": leave the game first, then try again.";
}

// The backend's own lines (a save moved aside, rows skipped), for the message.
struct Notes {
  std::string lines;
  // The callback keeps a pointer to this object, so declare Notes before the backend that logs
  // into it.
  SqliteBackend::Log log() {
    return [this](const std::string& l) { lines += "\n" + l; };
  }
};

}  // namespace

rt::SaveTextValues readSaveFile(const std::string& path) {
  // Not blocking, so a pipe or a device named by mistake is refused rather than waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {std::nullopt, why("read", path)};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {std::nullopt, path + " is not a file."};
  }
  std::string text;
  // Each read adds up to 64 KiB, so the text can overshoot the limit by at most one buffer,
  // however large the file is.
  std::vector<char> buf(64 * 1024);
  // One byte past the limit is enough to know the file is too large.
  while (text.size() <= rt::kMaxSaveTextBytes) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string error = why("read", path);
      ::close(fd);
      return {std::nullopt, error};
    }
    if (n == 0) break;
    text.append(buf.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  return rt::parseSaveText(text);
}

bool writeSaveFile(const std::string& path, const rt::ValueMap& values, const std::string& dataDir,
                   std::string& error) {
  rt::SaveText out = rt::formatSaveText(values);
  if (!out.error.empty()) {
    error = out.error;
    return false;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = path + " is a folder; name a file to write the house to.";
    return false;
  }
  if (isPartOfTheSave(path, dataDir)) {
    error = path + " is part of the game's own save; name another file.";
    return false;
  }
  // Beside the target, so the rename stays within one file system. mkstemp replaces the X's in
  // place, and temp then holds the real name.
  std::string temp = path + ".part-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = why("write", path);
    return false;
  }
  bool ok = writeAll(fd, out.text) && ::fsync(fd) == 0;
  if (!ok) error = why("write", path);
  // close can still report a failed write; an earlier error keeps its own message.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = why("write", path);
  }
  // If path is itself a link, rename replaces the link and leaves the file it points to alone.
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = why("write", path);
  }
  if (!ok) {
    ::unlink(temp.c_str());  // our own unfinished copy, never anything of the player's
    return false;
  }
  // The new name is on the disk too, not only the bytes.
  if (int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

rt::ValueMap replacement(const rt::ValueMap& current, const rt::ValueMap& values) {
  // With current {a, b} and values {b, c}, the result sets b and c and unsets a; the store deletes
  // the rows of unset keys.
  rt::ValueMap changes = values;
  for (const auto& [key, value] : current)
    if (!values.count(key)) changes.emplace(key, rt::Value());
  return changes;
}

bool exportSave(const std::string& dataDir, const std::string& file, std::string& message) {
  // Asked before the backend is opened, because opening one creates the folder and an empty save.
  if (!hasSave(dataDir)) {
    message = "There is no house to export yet: " + dataDir + "/save.db does not exist.";
    return false;
  }
  Notes notes;
  rt::ValueMap values;
  {
    // The block ends the backend, and with it the lock on the save, before the export file is
    // written.
    SqliteBackend backend(dataDir, notes.log());
    if (backend.inUse()) {
      message = inUse();
      return false;
    }
    values = backend.load();
  }
  if (values.empty()) {
    message = "There is no house to export: the save in " + dataDir + " is empty." + notes.lines;
    return false;
  }
  std::string error;
  if (!writeSaveFile(file, values, dataDir, error)) {
    message = error + notes.lines;
    return false;
  }
  message =
      "Wrote the house to " + file + " (" + std::to_string(values.size()) + " keys)." + notes.lines;
  return true;
}

std::string replaceSave(rt::StoreBackend& backend, const std::string& dataDir,
                        const rt::ValueMap& values, std::string& kept) {
  kept.clear();
  // An empty dataDir skips the backup and goes straight to the write.
  if (!dataDir.empty() && hasSave(dataDir)) {
    std::string error;
    kept = backupSave(dataDir, "import", error);
    if (kept.empty())
      return "The house was not replaced: the save could not be backed up first (" + error + ").";
  }
  // load() supplies the keys to unset. SqliteBackend writes the map in one transaction and rolls
  // back on failure.
  if (!backend.write(replacement(backend.load(), values)))
    return "The house was not replaced: the save could not be written.";
  return {};
}

bool importSave(const std::string& dataDir, const std::string& file, std::string& message) {
  rt::SaveTextValues in = readSaveFile(file);
  if (!in.values) {
    message = in.error;
    return false;
  }
  Notes notes;
  SqliteBackend backend(dataDir, notes.log());
  // The backend holds the save's lock until this function returns, so no game can open the save
  // between the backup and the write.
  if (backend.inUse()) {
    message = inUse();
    return false;
  }
  std::string kept;
  std::string error = replaceSave(backend, dataDir, *in.values, kept);
  if (!error.empty()) {
    message = error + notes.lines;
    return false;
  }
  // Counts the keys taken from the file, not the old ones removed.
  message = "Replaced the house with the one in " + file + " (" +
            std::to_string(in.values->size()) + " keys).";
  if (!kept.empty()) message += " The house before is kept as " + kept + ".";
  message += notes.lines;
  return true;
}

}  // namespace platform
