// Copies of the save kept in the data folder's backups/, to start from when the save itself
// turns out unreadable.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace platform {

// Copies dataDir/save.db into dataDir/backups/ (save-<UTC yyyymmdd-hhmmss>[-reason].db,
// 0600), keeping the newest 7. Returns the backup's path, or empty with `error` set.
std::string backupSave(const std::string& dataDir, const std::string& reason, std::string& error);

// The backups in dataDir/backups/, newest first (full paths).
std::vector<std::string> listBackups(const std::string& dataDir);

// When the backup at `path` was made (UTC, from its name); -1 when the name is not a backup's.
std::time_t backupTime(const std::string& path);

}  // namespace platform
