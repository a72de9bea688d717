// Saving when the disk refuses: play goes on in memory, and the first flush that can write
// writes everything that was held back.
//
// Tests run as root, where a read-only folder does not stop writes. A file size limit of zero
// does, for root too: every write to a regular file then fails with EFBIG, as on a full disk.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <optional>

#include "platform/raw_sqlite.h"
#include "platform/sqlite_store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

using rt::IntList;
using rt::Value;
using testing_support::RawDb;
using testing_support::TempDir;

// While alive, no write to any regular file by this process succeeds (past `upTo` bytes).
class NoFileWrites {
 public:
  explicit NoFileWrites(rlim_t upTo = 0) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // else the first refused write kills us
    rlimit none = old_;
    none.rlim_cur = upTo;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoFileWrites() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(SqliteBackendFailure, RefusedWritesStayPendingUntilTheDiskTakesThem) {
  TempDir dir;
  std::vector<std::string> logs;
  std::vector<std::string> reports;
  {
    SqliteBackend backend(dir.path(), [&](const std::string& l) { logs.push_back(l); });
    rt::SaveStore store("app", backend);
    store.setFailureReporter([&](const std::string& l) { reports.push_back(l); });
    store.set("coins", Value(1));
    store.set("name", Value("Tama"));
    ASSERT_TRUE(store.flush());
    {
      NoFileWrites refuse;
      store.set("coins", Value(2));
      store.set("list", Value(IntList(2000, 7)));  // more than a page, so the WAL must grow
      EXPECT_FALSE(store.flush());
      store.set("name", Value("Mike"));
      EXPECT_FALSE(store.flush());
      EXPECT_TRUE(store.hasPendingChanges());
      EXPECT_EQ(store.getInt("coins"), 2);  // play goes on in memory
    }
    EXPECT_EQ(reports.size(), 1u);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());
  }
  EXPECT_TRUE(logs.empty());
  SqliteBackend backend(dir.path(), [&](const std::string& l) { logs.push_back(l); });
  EXPECT_EQ(backend.load(),
            (rt::ValueMap{
                {"coins", Value(2)}, {"list", Value(IntList(2000, 7))}, {"name", Value("Mike")}}));
  EXPECT_TRUE(logs.empty());
  RawDb raw(dir / "save.db");
  EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
}

TEST(SqliteBackendFailure, FolderThatCannotBeMadeYetIsMadeOnALaterFlush) {
  TempDir dir;
  const std::string blocker = dir / "blocker";
  std::ofstream(blocker) << "a file where the folder should be";
  const std::string saves = blocker + "/saves";
  std::vector<std::string> logs;
  {
    SqliteBackend backend(saves, [&](const std::string& l) { logs.push_back(l); });
    rt::SaveStore store("app", backend);
    store.set("coins", Value(5));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(logs.size(), 1u);
    ASSERT_EQ(std::remove(blocker.c_str()), 0);
    EXPECT_TRUE(store.flush());
  }
  SqliteBackend backend(saves, {});
  EXPECT_EQ(backend.load(), (rt::ValueMap{{"coins", Value(5)}}));
}

TEST(SqliteBackendFailure, SaveThatCouldNotBeReadIsNeverWrittenInto) {
  TempDir dir;
  {
    SqliteBackend backend(dir.path(), {});
    ASSERT_TRUE(backend.write({{"coins", Value(9)}, {"name", Value("Tama")}}));
  }
  std::vector<std::string> logs;
  std::optional<SqliteBackend> backend;
  {
    // Another process holds the write lock through the whole start: the save cannot be
    // opened, and is not mistaken for a damaged one.
    RawDb holder(dir / "save.db");
    ASSERT_EQ(holder.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"), "");
    backend.emplace(dir.path(), [&](const std::string& l) { logs.push_back(l); });
  }
  EXPECT_TRUE(backend->load().empty());
  EXPECT_EQ(logs.size(), 1u);
  EXPECT_FALSE(backend->write({{"coins", Value(1)}}));  // the lock is gone by now
  backend.reset();
  SqliteBackend later(dir.path(), {});
  EXPECT_EQ(later.load(), (rt::ValueMap{{"coins", Value(9)}, {"name", Value("Tama")}}));
}

TEST(SqliteBackendFailure, FailedWriteLeavesNothingHalfWritten) {
  TempDir dir;
  { ASSERT_TRUE(SqliteBackend(dir.path(), {}).write({{"a", Value(1)}})); }
  SqliteBackend backend(dir.path(), {});
  {
    // Room in the -wal for the first pages of the write, not for the long value after them.
    NoFileWrites refuse(32 + 2 * (4096 + 24));
    EXPECT_FALSE(
        backend.write({{"a", Value(2)}, {"b", Value(2)}, {"zz", Value(std::string(200000, 'z'))}}));
  }
  EXPECT_EQ(backend.load(), (rt::ValueMap{{"a", Value(1)}}));
  EXPECT_TRUE(backend.write({{"a", Value(3)}, {"b", Value(3)}}));
  EXPECT_EQ(backend.load(), (rt::ValueMap{{"a", Value(3)}, {"b", Value(3)}}));
}

}  // namespace
}  // namespace platform
