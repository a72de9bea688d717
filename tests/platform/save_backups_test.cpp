// Backups of the save: a whole copy that opens as the save did, private, the newest seven.
#include "platform/save_backups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/raw_sqlite.h"
#include "platform/sqlite_store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

using testing_support::RawDb;
using testing_support::TempDir;

// Takes backups of real saves in temporary folders and inspects each result from outside: its
// name, its permission bits, its rows and its place in the list. A SqliteBackend writes the save
// first, backupSave copies it, and listBackups shows what was kept. modeOf asks lstat, so a link
// would show itself and not its target, and a missing path gives -1.
int modeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

TEST(SaveBackups, CopyOfAnOpenSaveHoldsItsValuesAndIsPrivate) {
  TempDir dir;
  SqliteBackend backend(dir.path(), {});
  ASSERT_TRUE(backend.write({{"coin", rt::Value(321)}}));
  std::string error;
  std::string path = backupSave(dir.path(), "import", error);
  ASSERT_FALSE(path.empty()) << error;
  // "/backups/save-" is 14 characters long, so this compares all of the path that comes before the
  // timestamp.
  EXPECT_EQ(path.substr(0, dir.path().size() + 14), dir.path() + "/backups/save-");
  EXPECT_TRUE(path.ends_with("-import.db")) << path;
  EXPECT_EQ(modeOf(dir / "backups"), 0700);
  EXPECT_EQ(modeOf(path), 0600);
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));  // it stands alone
  EXPECT_GE(backupTime(path), std::time(nullptr) - 5);
  {
    RawDb copy(path);
    EXPECT_EQ(copy.text("SELECT value FROM kv WHERE key = 'coin'"), "321");
    EXPECT_EQ(copy.text("PRAGMA integrity_check"), "ok");
  }
  // What the reason holds never leaves the folder.
  std::string odd = backupSave(dir.path(), "../../Up There", error);
  ASSERT_FALSE(odd.empty()) << error;
  EXPECT_EQ(odd.find("/.."), std::string::npos) << odd;
  EXPECT_TRUE(odd.ends_with("-up-there.db")) << odd;
  // The list runs newest first, and the later backup must lead even when both fall within the same
  // second.
  EXPECT_EQ(listBackups(dir.path()).front(), odd);
}

TEST(SaveBackups, KeepsTheNewestSevenAndLeavesOtherFilesAlone) {
  TempDir dir;
  {
    SqliteBackend backend(dir.path(), {});
    ASSERT_TRUE(backend.write({{"coin", rt::Value(1)}}));
  }
  std::filesystem::remove_all(dir / "backups");  // the one the first write made
  std::filesystem::create_directory(dir / "backups");
  // Days 10 to 18 make nine old files, and the new backup makes ten. Keeping seven drops days 10,
  // 11 and 12, so day 13 is the oldest left.
  for (int day = 10; day < 19; ++day) {
    std::ofstream(dir / ("backups/save-202601" + std::to_string(day) + "-120000.db")) << "old";
  }
  std::ofstream(dir / "backups/notes.txt") << "mine";
  std::string error;
  std::string made = backupSave(dir.path(), "", error);
  ASSERT_FALSE(made.empty()) << error;
  std::vector<std::string> kept = listBackups(dir.path());
  ASSERT_EQ(kept.size(), 7u);
  EXPECT_EQ(kept.front(), made);
  EXPECT_EQ(kept.back(), dir / "backups/save-20260113-120000.db");
  EXPECT_TRUE(std::filesystem::exists(dir / "backups/notes.txt"));
}

TEST(SaveBackups, NoSaveNoBackup) {
  TempDir dir;
  std::string error;
  EXPECT_EQ(backupSave(dir.path(), "", error), "");
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(listBackups(dir.path()).empty());
}

}  // namespace
}  // namespace platform
