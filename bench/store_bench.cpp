// What saving costs: a read from the store, and a flush of one changed key next to the bare
// SQLite commit underneath it (same table, WAL, synchronous=FULL, prepared statement).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/sqlite_store.h"

namespace {

// Declare it ahead of whatever opens files in it: locals are destroyed in reverse order, so the
// backend is gone before the directory and its contents are removed.
class BenchDir {
 public:
  BenchDir() {
    char tmpl[] = "/tmp/wh-bench-XXXXXX";
    // mkdtemp writes over the six X's in place, so the template is a local array and not a string
    // literal.
    path_ = ::mkdtemp(tmpl);
  }
  ~BenchDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A store of a believable size: a couple of hundred keys and some lists.
rt::ValueMap typicalSave() {
  rt::ValueMap values;
  for (int i = 0; i < 200; ++i) values["key" + std::to_string(i)] = rt::Value(i);
  for (int i = 0; i < 10; ++i) values["list" + std::to_string(i)] = rt::Value(rt::IntList(50, i));
  return values;
}

void BM_GetIntPresent(benchmark::State& state) {
  rt::MemoryBackend backend;
  backend.write(typicalSave());
  rt::SaveStore store("bench", backend);
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("key120"));
}
BENCHMARK(BM_GetIntPresent);

void BM_FlushOneKeySqlite(benchmark::State& state) {
  BenchDir dir;
  platform::SqliteBackend backend(dir.path(), {});
  rt::SaveStore store("bench", backend);
  // Seeded and flushed before timing starts, so a timed flush finds only score changed.
  for (const auto& [key, value] : typicalSave()) store.set(key, value);
  store.flush();
  int32_t n = 0;
  for (auto _ : state) {
    // Counting up (1, 2, 3...) gives each pass a value that differs from the saved one.
    store.set("score", rt::Value(++n));
    if (!store.flush()) state.SkipWithError("flush failed");
  }
}
// Wall time, because waiting for the disk uses hardly any CPU time.
BENCHMARK(BM_FlushOneKeySqlite)->UseRealTime();

void BM_BareSqliteUpsert(benchmark::State& state) {
  BenchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open((dir.path() + "/save.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT NOT NULL)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"
                     " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     -1, &upsert, nullptr);
  // SQLITE_STATIC makes SQLite keep the pointers without copying, so both strings must live until
  // the step is done; the reset then readies the statement for new bindings.
  auto put = [&](const std::string& key, const std::string& text) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, 1);
    sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    return rc == SQLITE_DONE;
  };
  // One transaction makes the seeding a single commit; the timed puts run outside it, so each
  // commits by itself.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const auto& [key, value] : typicalSave()) put(key, rt::formatValue(value));
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const std::string key = "score";
  int32_t n = 0;
  for (auto _ : state) {
    if (!put(key, std::to_string(++n))) state.SkipWithError("upsert failed");
  }
  // The statement goes first, since sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsert)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
