// A game killed at any moment leaves a save that opens cleanly and holds whole flushes only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/raw_sqlite.h"
#include "platform/sqlite_store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

// Runs a child process that flushes without pause, kills it with SIGKILL after a random delay,
// then opens the save as the next start would. The thirty rounds share one folder, so each child
// carries on from the count the last one left, and each kill falls on a store with more history.
// The keys k0 to k9 and the list must agree on a single n, which may not fall from round to round.
const char* const kChild = WH_BIN_DIR "/tests/store_kill_child";

// Starts the child on `dir`, lets it flush for `delay`, kills it. False if it ended otherwise.
testing::AssertionResult runAndKill(const std::string& dir, useconds_t delay) {
  pid_t pid = ::fork();
  if (pid < 0) return testing::AssertionFailure() << "fork failed";
  // If exec fails, the forked copy must leave through _exit, or it would go on running the test
  // itself.
  if (pid == 0) {
    ::execl(kChild, kChild, dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::usleep(delay);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child that ended early stays a zombie until waitpid, so the kill does nothing to it and the
  // status shows its own exit, such as 127 for a failed exec.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "child ended by itself, status " << status;
}

TEST(StoreKill, EveryKillLeavesWholeFlushes) {
  ASSERT_EQ(::access(kChild, X_OK), 0) << kChild << " is not built";
  testing_support::TempDir dir;
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<useconds_t> delay(1000, 80000);

  int32_t last = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(runAndKill(dir.path(), delay(rng)));

    std::vector<std::string> logs;
    SqliteBackend backend(dir.path(), [&](const std::string& l) { logs.push_back(l); });
    rt::ValueMap values = backend.load();
    ASSERT_TRUE(logs.empty()) << logs[0];
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      ASSERT_EQ(e.path().filename().string().find("broken"), std::string::npos);
    }
    testing_support::RawDb raw(dir / "save.db");
    ASSERT_EQ(raw.text("PRAGMA integrity_check"), "ok");

    rt::SaveStore store("kill-test", backend);
    const int32_t n = store.getInt("k0");
    for (int k = 0; k < 10; ++k) {
      const rt::Value& v = store.get("k" + std::to_string(k));
      // n is 0 when no flush has been completed yet; then the keys must be absent, not zero.
      ASSERT_EQ(v, n == 0 ? rt::Value() : rt::Value(n)) << "k" << k;
    }
    rt::IntList list = store.getIntList("list").value_or(rt::IntList{});
    ASSERT_EQ(list.size(), static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(list[i], i + 1);
    ASSERT_GE(n, last) << "a finished flush was lost";
    last = n;
  }
  EXPECT_GT(last, 0) << "the child never got a flush done";
}

}  // namespace
}  // namespace platform
