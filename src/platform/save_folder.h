// File-system steps around the save file: making its folder, moving a damaged one aside.
#pragma once

#include <string>

namespace platform {

// Creates `dir` and any missing parents, each new one private to the user (mode 0700).
// False with `error` set when that fails or a part of the path is not a folder.
bool makePrivateDirs(const std::string& dir, std::string& error);

// Moves `path` and its -wal, -shm and -journal companions aside as
// <path>.broken-<unix seconds>[-n] (companions keep their suffix after it, so the set still
// opens together). Nothing is deleted or overwritten. Returns the new name of `path`, or empty
// with `error` set.
std::string moveSaveAside(const std::string& path, std::string& error);

// `dir` with every link in it resolved (as it is when it cannot be), so that SQLite, told
// never to follow a link, refuses only a link in the save's own name.
std::string resolvedDir(const std::string& dir);

}  // namespace platform
