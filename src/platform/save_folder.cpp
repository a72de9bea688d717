/*
 * Makes private folders, moves a save and its companions aside under one new name, and resolves
 * the links in a folder's path. The functions share no state and can be called in any order.
 */
#include "platform/save_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Only a clear "no such file" counts as absent. A dangling link, or a name that cannot be looked
// up, counts as present, so moveSaveAside never picks it as a target.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string errnoText(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

}  // namespace

bool makePrivateDirs(const std::string& dir, std::string& error) {
  if (dir.empty()) {
    error = "empty folder name";
    return false;
  }
  // Starting at 1 skips a leading slash: "/a/b" makes "/a", then "/a/b", where no slash is left
  // and the whole name is used.
  for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    std::string part = dir.substr(0, end);
    struct stat st;
    if (::mkdir(part.c_str(), 0700) == 0) {
      ::chmod(part.c_str(), 0700);  // whatever the umask
    } else if (errno != EEXIST) {
      error = errnoText(part);
      return false;
    } else if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      // stat follows links, so a link to a folder is accepted as part of the path.
      error = part + ": not a folder";
      return false;
    }
    if (end == std::string::npos) return true;
  }
}

std::string moveSaveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".broken-" + std::to_string(std::time(nullptr));
  std::string target;
  for (int n = 0; n < 1000 && target.empty(); ++n) {
    std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
    // The name must be free with every suffix too, or a companion's rename would replace an older
    // one.
    bool taken = exists(candidate);
    for (const char* suffix : kCompanions) taken = taken || exists(candidate + suffix);
    if (!taken) target = candidate;
  }
  if (target.empty()) {
    error = "no free name beside " + path;
    return {};
  }
  // Companions first: a stale -wal left beside a fresh save.db would be replayed into it.
  for (const char* suffix : kCompanions) {
    std::string from = path + suffix;
    if (exists(from) && std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
      error = errnoText("moving " + from);
      return {};
    }
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = errnoText("moving " + path);
    return {};
  }
  return target;
}

std::string resolvedDir(const std::string& dir) {
  char buf[PATH_MAX];
  return ::realpath(dir.c_str(), buf) ? std::string(buf) : dir;
}

}  // namespace platform
