// The save file guarded: one game at a time, a file that is only data, no link followed, and
// a damaged save restored from its newest sound backup.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/raw_sqlite.h"
#include "platform/save_backups.h"
#include "platform/save_files.h"
#include "platform/sqlite_store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

using rt::Value;
using rt::ValueMap;
using testing_support::brokenFiles;
using testing_support::RawDb;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;
namespace fs = std::filesystem;

// Puts SqliteBackend in front of saves that are held, linked, damaged or mixed with foreign
// content, and checks what it recovers and what it leaves alone. makeSave and makeBackup build
// closed saves through the backend itself; a test then spoils the files directly or through RawDb
// and opens a new backend on the folder. The outcome is read from the loaded values, the one-time
// notice, the lines gathered by Logged and the bytes of the file moved aside. The callback from
// Logged keeps a pointer to it, so a Logged must outlive its backend and stay where it is.
struct Logged {
  std::vector<std::string> lines;
  SqliteBackend::Log log() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// A closed save holding `values`, with no backups beside it.
void makeSave(const std::string& dir, const ValueMap& values) {
  { ASSERT_TRUE(SqliteBackend(dir, {}).write(values)); }
  // The first write makes a backup of its own, which could otherwise be the one restored later in
  // a test.
  fs::remove_all(dir + "/backups");
}

// A closed save holding `values`, kept as the backup of 24 December 2026 in `dir`.
void makeBackup(const std::string& dir, const ValueMap& values,
                const std::string& name = "save-20261224-120000.db") {
  // The save is built in a separate folder, so a save already in `dir`, damaged or not, is left as
  // it is.
  TempDir other;
  makeSave(other.path(), values);
  fs::create_directories(dir + "/backups");
  // copy_file throws when the name is taken, so two backups in one folder need different names.
  fs::copy_file(other / "save.db", dir + "/backups/" + name);
}

const char* const kChild = WH_BIN_DIR "/tests/store_kill_child";

TEST(SaveLock, ASecondGameOnAHeldSaveIsRefusedAndAKilledGamesLockIsNot) {
  TempDir dir;
  {
    SqliteBackend first(dir.path(), {});
    ASSERT_TRUE(first.write({{"coin", Value(104)}}));
    Logged logged;
    SqliteBackend second(dir.path(), logged.log());
    // Both backends live in this one process, so the lock has to keep out a second holder here as
    // well as in another process.
    EXPECT_TRUE(second.inUse());
    EXPECT_TRUE(second.load().empty());
    EXPECT_FALSE(second.write({{"coin", Value(4)}}));
    // A held save is not a damaged one: nothing is logged and the file is not moved aside.
    EXPECT_TRUE(logged.lines.empty());
    EXPECT_TRUE(brokenFiles(dir.path()).empty());
    EXPECT_TRUE(first.write({{"room", Value(2)}}));
    EXPECT_EQ(first.load(), (ValueMap{{"coin", Value(104)}, {"room", Value(2)}}));
  }

  // Another process holds it until it is killed; its lock does not outlive it.
  ASSERT_EQ(::access(kChild, X_OK), 0) << kChild << " is not built";
  // The first backend has closed by now, so the child inherits no open save and the lock is free
  // for it to take.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl(kChild, kChild, dir.path().c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Wait until the child writes, so it holds the lock: a probe through the backend before
  // that would take the lock itself for a moment and could turn the child away.
  bool writing = false;
  // At most 1000 waits of 10 ms, about ten seconds. The table is already there from the first
  // backend, so the count stays "0" until the child's k0 is committed.
  for (int i = 0; i < 1000 && !writing; ++i) {
    ::usleep(10000);
    writing = RawDb(dir / "save.db").text("SELECT count(*) FROM kv WHERE key = 'k0'") == "1";
  }
  // The answer is stored and checked only after the child is killed and reaped: a failing ASSERT
  // here would return and leave the child running.
  bool refused = writing && SqliteBackend(dir.path(), {}).inUse();
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ASSERT_TRUE(writing) << "the child never wrote";
  EXPECT_TRUE(refused) << "a running game's save was opened a second time";
  SqliteBackend after(dir.path(), {});
  EXPECT_FALSE(after.inUse());
  EXPECT_EQ(after.load().at("coin"), Value(104));
  EXPECT_TRUE(after.write({{"coin", Value(108)}}));
}

// A backup copied back as save.db beside the -wal another save's killed game left: SQLite
// replays that -wal into it. What comes out passes the quick check, not the full one.
TEST(SaveFile, AWalOfAnotherSaveIsFoundAndTheBackupRestored) {
  TempDir dir;
  TempDir killed;
  makeSave(killed.path(), {{"coin", Value(100)}, {"room", Value(3)}});
  {
    // This connection stays open until the -wal is copied. SQLite folds the -wal into the database
    // and deletes it when the last connection closes, so closing earlier would leave nothing to
    // copy.
    SqliteBackend live(killed.path(), {});
    live.load();
    {
      // Emptying the -wal first means that it then holds only what the next write adds, pages that
      // belong on top of this save and no other.
      RawDb raw(killed / "save.db");
      ASSERT_EQ(raw.exec("PRAGMA wal_checkpoint(TRUNCATE)"), "");
    }
    ASSERT_TRUE(live.write({{"coin", Value(104)}}));
    fs::copy_file(killed / "save.db-wal", dir / "save.db-wal");  // what the kill left
  }
  const ValueMap kept = {{"coin", Value(500)}, {"week", Value(2)}, {"zz", Value(1)}};
  makeBackup(dir.path(), kept);
  fs::copy_file(dir / "backups/save-20261224-120000.db", dir / "save.db");
  // Both files are read before the backend opens them, because they must turn up byte for byte
  // under the moved-aside name.
  const std::string db = readBytes(dir / "save.db");
  const std::string wal = readBytes(dir / "save.db-wal");
  ASSERT_FALSE(wal.empty());

  Logged logged;
  SqliteBackend backend(dir.path(), logged.log());
  EXPECT_EQ(backend.load(), kept);
  // The day in the notice comes from the backup's file name, as the file itself was made moments
  // ago. Taking the notice clears it, so the second call gives an empty string.
  EXPECT_EQ(backend.takeNotice(), "Your house was restored from a backup of 24 December 2026");
  EXPECT_EQ(backend.takeNotice(), "");
  ASSERT_EQ(logged.lines.size(), 1u);
  EXPECT_NE(logged.lines[0].find("integrity"), std::string::npos) << logged.lines[0];
  std::vector<std::string> aside = brokenFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(dir / aside[0]), db);
  EXPECT_EQ(readBytes(dir / (aside[0] + "-wal")), wal);
}

// A save of ours that holds more: nothing in it runs, it is kept aside, and its rows (newer
// than any backup) go on in a fresh save.
TEST(SaveFile, ASaveHoldingAnythingButOurTablesIsKeptAsideAndItsRowsCarried) {
  const struct {
    const char* name;
    const char* sql;
  } cases[] = {
      {"trigger", "CREATE TRIGGER wipe AFTER UPDATE ON kv BEGIN DELETE FROM kv; END"},
      {"view", "CREATE VIEW coins AS SELECT value FROM kv WHERE key = 'coin'"},
      {"index", "CREATE INDEX byValue ON kv(value, key, kind)"},
      {"table", "CREATE TABLE extra(x); INSERT INTO extra VALUES(1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    makeBackup(dir.path(), {{"coin", Value(100)}});
    makeSave(dir.path(), {{"coin", Value(150)}, {"room", Value(3)}});
    {
      RawDb raw(dir / "save.db");
      ASSERT_EQ(raw.exec(c.sql), "");
    }
    // RawDb has closed by now, so the added object is in save.db itself and not waiting in a -wal.
    const std::string original = readBytes(dir / "save.db");
    Logged logged;
    {
      SqliteBackend backend(dir.path(), logged.log());
      EXPECT_EQ(backend.load(), (ValueMap{{"coin", Value(150)}, {"room", Value(3)}}));
      // No backup was used and no row was lost, so the player is told nothing; only the log
      // mentions it.
      EXPECT_EQ(backend.takeNotice(), "");
      // In the trigger case an update of kv would delete every row, so finding room beside the new
      // coin on the reopening below shows that the trigger did not come along.
      EXPECT_TRUE(backend.write({{"coin", Value(151)}}));
    }
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_NE(logged.lines[0].find("carried its 2 readable values"), std::string::npos)
        << logged.lines[0];
    EXPECT_NE(logged.lines[0].find(c.name), std::string::npos) << logged.lines[0];
    std::vector<std::string> aside = brokenFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(dir / aside[0]), original);
    SqliteBackend again(dir.path(), logged.log());
    EXPECT_EQ(again.load(), (ValueMap{{"coin", Value(151)}, {"room", Value(3)}}));
    // The second opening shares the same log. A count still at one means the fresh save was
    // accepted without another repair.
    EXPECT_EQ(logged.lines.size(), 1u);
  }
}

TEST(SaveFile, ASaveThatIsALinkIsMovedAsideAndItsTargetLeftAlone) {
  TempDir dir;
  TempDir elsewhere;
  makeSave(elsewhere.path(), {{"coin", Value(5)}});
  const std::string target = elsewhere / "save.db";
  const std::string bytes = readBytes(target);
  makeBackup(dir.path(), {{"coin", Value(9)}});
  fs::create_symlink(target, dir / "save.db");

  Logged logged;
  {
    SqliteBackend backend(dir.path(), logged.log());
    // The link's target is a sound save with 5 coins. Getting the backup's 9 shows that the link
    // was not read through.
    EXPECT_EQ(backend.load(), (ValueMap{{"coin", Value(9)}}));
    EXPECT_TRUE(backend.write({{"coin", Value(10)}}));
  }
  ASSERT_EQ(logged.lines.size(), 1u);
  EXPECT_NE(logged.lines[0].find("link"), std::string::npos) << logged.lines[0];
  EXPECT_EQ(readBytes(target), bytes);
  EXPECT_FALSE(fs::exists(target + "-wal"));
  EXPECT_FALSE(fs::exists(target + "-shm"));
  EXPECT_FALSE(fs::is_symlink(dir / "save.db"));
  std::vector<std::string> aside = brokenFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  // The link itself was renamed, not a copy of what it points to, so it still names the same
  // target.
  EXPECT_TRUE(fs::is_symlink(dir / aside[0]));
  EXPECT_EQ(fs::read_symlink(dir / aside[0]), target);
}

TEST(SaveFile, AFolderThatIsALinkIsUsedAndKeepsItsMode) {
  TempDir dir;
  const std::string shared = dir / "shared";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  fs::create_symlink(shared, dir / "saves");
  {
    SqliteBackend backend(dir / "saves", {});
    EXPECT_TRUE(backend.write({{"coin", Value(7)}}));
  }
  struct stat st;
  ASSERT_EQ(::stat(shared.c_str(), &st), 0);
  // stat follows the link, so this is the mode of the real folder. 01777 is the sticky,
  // open-to-all mode that /tmp has; narrowing it would shut other users out.
  EXPECT_EQ(st.st_mode & 07777, 01777u);
  SqliteBackend again(dir / "saves", {});
  EXPECT_EQ(again.load(), (ValueMap{{"coin", Value(7)}}));
}

TEST(SaveFile, ADamagedSaveIsRestoredFromTheNewestSoundBackup) {
  const ValueMap kept = {{"coin", Value(700)}, {"room", Value(2)}};
  const struct {
    const char* name;
    std::function<void(const std::string& path)> damage;
  } cases[] = {
      {"random bytes",
       [](const std::string& path) {
         // The fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 rng(1);
         std::string bytes(8192, '\0');
         for (char& ch : bytes) ch = static_cast<char>(rng());
         writeBytes(path, bytes);
       }},
      {"truncated",
       [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2 + 100); }},
      {"scribbled page",
       [](const std::string& path) {
         std::string bytes = readBytes(path);
         // With SQLite's usual pages of 4096 bytes this spoils the start of the second page and
         // leaves the file header in the first intact, so the damage shows only when the content
         // is checked.
         for (size_t i = 4096; i < 4096 + 64 && i < bytes.size(); ++i) bytes[i] = '\xa5';
         writeBytes(path, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ValueMap many;
    // 300 lists of 40 numbers spread the save over many pages, so that both the cut and the
    // scribble hit stored content.
    for (int i = 0; i < 300; ++i) many["key" + std::to_string(i)] = Value(rt::IntList(40, i));
    makeSave(dir.path(), many);
    c.damage(dir / "save.db");
    const std::string original = readBytes(dir / "save.db");
    // Backups are added after makeSave, which clears the backups folder.
    makeBackup(dir.path(), kept);
    // Newer backups that are no sound save of ours are passed over, and kept.
    makeBackup(dir.path(), {{"coin", Value(1)}}, "save-20261225-120000.db");
    {
      RawDb raw(dir / "backups/save-20261225-120000.db");
      ASSERT_EQ(raw.exec("CREATE VIEW v AS SELECT 1"), "");
    }
    writeBytes(dir / "backups/save-20261226-120000.db", "not a save");

    Logged logged;
    {
      SqliteBackend backend(dir.path(), logged.log());
      EXPECT_EQ(backend.load(), kept);
      EXPECT_EQ(backend.takeNotice(), "Your house was restored from a backup of 24 December 2026");
      EXPECT_TRUE(backend.write({{"coin", Value(701)}}));
    }
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_NE(logged.lines[0].find("save-20261224-120000.db"), std::string::npos)
        << logged.lines[0];
    std::vector<std::string> aside = brokenFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(dir / aside[0]), original);
    EXPECT_EQ(readBytes(dir / "backups/save-20261226-120000.db"), "not a save");
    // The restored save must now open as an ordinary one: the new coin is merged with the backup's
    // room, and no notice comes up again.
    SqliteBackend again(dir.path(), {});
    EXPECT_EQ(again.load(), (ValueMap{{"coin", Value(701)}, {"room", Value(2)}}));
    EXPECT_EQ(again.takeNotice(), "");
  }

  // Only backups that are no save: a fresh store, as without any.
  TempDir dir;
  writeBytes(dir / "save.db", "my cat's notes\n");
  fs::create_directory(dir / "backups");
  writeBytes(dir / "backups/save-20261226-120000.db", "not a save");
  SqliteBackend backend(dir.path(), {});
  EXPECT_TRUE(backend.load().empty());
  EXPECT_EQ(backend.takeNotice(), "");
  // Even with nothing to restore, the unreadable file is kept aside and not deleted.
  EXPECT_EQ(brokenFiles(dir.path()).size(), 1u);
}

}  // namespace
}  // namespace platform
