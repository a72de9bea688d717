// The SQLite save file: what survives a restart, who may read it, and what happens to a file
// that is not a readable save.
#include "platform/sqlite_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include "platform/raw_sqlite.h"
#include "platform/save_files.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

using rt::IntList;
using rt::NamedCountList;
using rt::Value;
using rt::ValueKind;
using rt::ValueMap;
using testing_support::brokenFiles;
using testing_support::RawDb;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

// Drives SqliteBackend against real files in a fresh temp folder: one backend writes and is
// closed, then a second on the same folder shows what a restart would find. Where the backend's
// own view is not enough, a RawDb opens save.db directly, to plant rows or to read what is stored.
// Log lines gathered in a Logged are checked along with the data, since a sound save must log
// nothing and a bad one exactly one line. Inner blocks matter: they close a connection before the
// next step reads, plants or reopens its files.
int modeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The function from log() holds a pointer to this object, so a Logged must outlive the backend it
// is given to and stay where it is; the tests declare it first.
struct Logged {
  std::vector<std::string> lines;
  SqliteBackend::Log log() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// A real save of a few hundred rows, closed, so its bytes are all in save.db; without the
// backup its first write made, so a damaged one has nothing to be restored from.
void makeRealSave(const std::string& dir) {
  {
    SqliteBackend backend(dir, {});
    ValueMap values;
    for (int i = 0; i < 300; ++i) values["key" + std::to_string(i)] = Value(IntList(40, i));
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_TRUE(backend.write(values));
  }
  std::filesystem::remove_all(dir + "/backups");
}

TEST(SqliteBackend, EveryKindSurvivesARestart) {
  TempDir dir;
  // The text is built with an explicit length of 14: thirteen characters, among them a NUL and a
  // lone 0xff byte, plus the literal's closing NUL. Text cut at the first NUL or forced into valid
  // UTF-8 would therefore differ. 3.0 and "12" are here because they could come back as an
  // integer.
  const ValueMap values = {
      {"int", Value(42)},
      {"negative", Value(std::numeric_limits<int32_t>::min())},
      {"a time past 2038", Value(int64_t{4922899200})},
      {"int64 min", Value(std::numeric_limits<int64_t>::min())},
      {"double", Value(1.5)},
      {"whole", Value(3.0)},
      {"big", Value(1767225600000.0)},
      {"nan", Value(std::numeric_limits<double>::quiet_NaN())},
      {"-inf", Value(-std::numeric_limits<double>::infinity())},
      {"true", Value(true)},
      {"false", Value(false)},
      {"text", Value(std::string("a \"cat\"\n\\ \0 \xff", 14))},
      {"numeric text", Value("12")},
      {"snacks", Value(NamedCountList{{"n1Mc", 0}, {"n2Mc", 3}})},
      {"ints", Value(IntList{1, 4, 0})},
      {"empty", Value(IntList{})},
      {"", Value("empty key")},
  };
  Logged logged;
  {
    SqliteBackend backend(dir.path(), logged.log());
    EXPECT_TRUE(backend.load().empty());
    rt::SaveStore store("app", backend);
    for (const auto& [key, value] : values) store.set(key, value);
    ASSERT_TRUE(store.flush());
    // The second flush changes rows that are already stored: one is replaced and one deleted, so a
    // restart must not bring back the older state.
    store.set("int", Value(43));
    store.set("false", Value());  // removed
    ASSERT_TRUE(store.flush());
  }
  SqliteBackend backend(dir.path(), logged.log());
  ValueMap loaded = backend.load();
  // The streamed message is evaluated only when the check fails, and then there is a first line to
  // show.
  EXPECT_TRUE(logged.lines.empty()) << logged.lines[0];
  // Seventeen values went in and one was removed, so sixteen come back, the one under the empty
  // key among them.
  EXPECT_EQ(loaded.size(), values.size() - 1);
  EXPECT_EQ(loaded.count("false"), 0u);
  EXPECT_EQ(loaded["int"], Value(43));
  for (const auto& [key, value] : values) {
    if (key == "int" || key == "false") continue;
    SCOPED_TRACE(key);
    // operator[] would insert a missing key as an empty value, so presence is asserted before it
    // is used.
    ASSERT_EQ(loaded.count(key), 1u);
    EXPECT_EQ(loaded[key].kind(), value.kind());
    // NaN is unequal to itself, so the comparison used for the other values could not pass.
    if (key == "nan") {
      EXPECT_TRUE(std::isnan(loaded[key].asDouble()));
    } else {
      EXPECT_EQ(loaded[key], value);
    }
  }
  RawDb raw(dir / "save.db");
  // Pins the stored form: the text keeps its ".0", so a whole double stays distinct from an
  // integer in the file too.
  EXPECT_EQ(raw.text("SELECT kind || ' ' || value FROM kv WHERE key = 'whole'"), "2 3.0");
  EXPECT_EQ(raw.text("SELECT format FROM meta"), "whiskerhouse-save-1");
}

TEST(SqliteBackend, FolderAndFilesArePrivate) {
  TempDir dir;
  const std::string saves = dir / "a/b";
  mode_t old = ::umask(0);  // the modes must not depend on the umask
  {
    // The modes are read while the backend is open, because SQLite normally deletes -wal and -shm
    // when the last connection closes.
    SqliteBackend backend(saves, {});
    ASSERT_TRUE(backend.write({{"x", Value(1)}}));
    EXPECT_EQ(modeOf(dir / "a"), 0700);
    EXPECT_EQ(modeOf(saves), 0700);
    EXPECT_EQ(modeOf(saves + "/save.db"), 0600);
    EXPECT_EQ(modeOf(saves + "/save.db-wal"), 0600);
    EXPECT_EQ(modeOf(saves + "/save.db-shm"), 0600);
  }
  ::umask(old);
}

TEST(SqliteBackend, ZeroLengthFileIsAFreshStore) {
  TempDir dir;
  writeBytes(dir / "save.db", "");
  Logged logged;
  SqliteBackend backend(dir.path(), logged.log());
  EXPECT_TRUE(backend.load().empty());
  EXPECT_TRUE(backend.write({{"x", Value(1)}}));
  EXPECT_TRUE(logged.lines.empty());
  EXPECT_TRUE(brokenFiles(dir.path()).empty());
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& dir)> damage;  // leaves a bad save.db in dir
};

const DamageCase kDamage[] = {
    {"random bytes",
     [](const std::string& dir) {
       // A fixed seed gives the same bytes on every run.
       std::mt19937 rng(1);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(rng());
       writeBytes(dir + "/save.db", bytes);
     }},
    {"short text",
     [](const std::string& dir) { writeBytes(dir + "/save.db", "my cat's notes\n"); }},
    {"truncated save",
     [](const std::string& dir) {
       makeRealSave(dir);
       std::string bytes = readBytes(dir + "/save.db");
       // The extra 100 bytes put the cut inside a page: a file of 81920 bytes keeps 41060, ten
       // pages of 4096 and a piece of the eleventh. The header at the front survives.
       writeBytes(dir + "/save.db", bytes.substr(0, bytes.size() / 2 + 100));
     }},
    {"scribbled page",
     [](const std::string& dir) {
       makeRealSave(dir);
       std::string bytes = readBytes(dir + "/save.db");
       // With SQLite's usual 4096-byte pages this hits the start of the second page and leaves the
       // header page intact, so the file still looks like a database at first. The 300 rows make
       // the file long enough for these offsets.
       for (size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xa5';
       writeBytes(dir + "/save.db", bytes);
     }},
    {"foreign schema",
     [](const std::string& dir) {
       RawDb raw(dir + "/save.db");
       raw.exec(
           "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
           "INSERT INTO notes(body) VALUES('feed the cat')");
     }},
    {"values table without format",
     [](const std::string& dir) {
       RawDb raw(dir + "/save.db");
       raw.exec(
           "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT);"
           "INSERT INTO kv VALUES('coins', 1, '5')");
     }},
    {"another format",
     [](const std::string& dir) {
       // A valid database whose format differs from the expected "whiskerhouse-save-1" only in its
       // last digit, so the format must be compared whole.
       RawDb raw(dir + "/save.db");
       raw.exec(
           "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT);"
           "CREATE TABLE meta(format TEXT NOT NULL);"
           "INSERT INTO meta VALUES('whiskerhouse-save-2')");
     }},
};

TEST(SqliteBackend, DamagedFileIsMovedAsideAndAFreshStoreStarted) {
  for (const auto& c : kDamage) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.damage(dir.path());
    const std::string original = readBytes(dir / "save.db");
    // An empty file would count as a fresh store and not be set aside, so the case would prove
    // nothing.
    ASSERT_FALSE(original.empty());
    Logged logged;
    {
      SqliteBackend backend(dir.path(), logged.log());
      EXPECT_TRUE(backend.load().empty());
      EXPECT_TRUE(backend.write({{"x", Value(1)}}));
    }
    std::vector<std::string> broken = brokenFiles(dir.path());
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(readBytes(dir / broken[0]), original);
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_NE(logged.lines[0].find(dir / broken[0]), std::string::npos) << logged.lines[0];
    EXPECT_EQ(logged.lines[0].find('\n'), std::string::npos) << logged.lines[0];

    // The shared log still holding one line shows that the replacement store opens as a good save
    // and is not moved aside in turn.
    SqliteBackend again(dir.path(), logged.log());
    EXPECT_EQ(again.load(), (ValueMap{{"x", Value(1)}}));
    EXPECT_EQ(logged.lines.size(), 1u);
  }
}

TEST(SqliteBackend, MovedAsideWithCompanionsAndWithoutOverwriting) {
  TempDir dir;
  {
    // A foreign WAL database whose last writer left its -wal behind.
    RawDb raw(dir / "save.db");
    raw.exec(
        "PRAGMA journal_mode=WAL; CREATE TABLE notes(body TEXT);"
        "INSERT INTO notes VALUES('feed the cat')");
    // Without this flag, closing the last connection would checkpoint the WAL into save.db and
    // delete it.
    sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  const std::string db = readBytes(dir / "save.db");
  const std::string wal = readBytes(dir / "save.db-wal");
  ASSERT_FALSE(wal.empty());
  // Earlier broken files with every name the clock could give during this test.
  std::vector<std::string> earlier;
  // Takes the names for the current second and the next few: started at 1000, it writes
  // broken-1000 to broken-1004. The backend then finds its first choice occupied.
  for (long t = std::time(nullptr); t < std::time(nullptr) + 5; ++t) {
    earlier.push_back("save.db.broken-" + std::to_string(t));
    writeBytes(dir / earlier.back(), "earlier " + earlier.back());
  }
  Logged logged;
  { SqliteBackend backend(dir.path(), logged.log()); }
  // Opening the backend is enough to move the file; nothing was loaded or written.
  ASSERT_EQ(logged.lines.size(), 1u);
  for (const auto& name : earlier) EXPECT_EQ(readBytes(dir / name), "earlier " + name);
  std::string moved;
  // The moved file is known by the "-1" added to a taken name. The earlier names end in a full
  // count of seconds, so they cannot match.
  for (const auto& name : brokenFiles(dir.path())) {
    if (name.ends_with("-1")) moved = name;
  }
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(readBytes(dir / moved), db);
  // SQLite looks for the WAL under the database's name plus "-wal", so the companion must be
  // renamed to match or its commits are lost to the moved file.
  EXPECT_EQ(readBytes(dir / (moved + "-wal")), wal);
  // The set still opens together and holds the foreign rows.
  RawDb raw(dir / moved);
  EXPECT_EQ(raw.text("SELECT body FROM notes"), "feed the cat");
}

TEST(SqliteBackend, UnreadableRowsAreSkippedWithOneLine) {
  TempDir dir;
  { SqliteBackend(dir.path(), {}).write({{"a", Value(1)}, {"b", Value("two")}}); }
  {
    RawDb raw(dir / "save.db");
    // Four rows, each bad in its own way: text that does not parse, an integer's text under the
    // kind for doubles, a kind that is not a number, and an unknown kind. The empty result shows
    // that the inserts went through.
    ASSERT_EQ(raw.exec("INSERT INTO kv VALUES('garbled', 1, '[1,');"
                       "INSERT INTO kv VALUES('wrong kind', 2, '5');"
                       "INSERT INTO kv VALUES('no kind', 'x', '5');"
                       "INSERT INTO kv VALUES('bad kind', 99, '5')"),
              "");
  }
  Logged logged;
  SqliteBackend backend(dir.path(), logged.log());
  EXPECT_EQ(backend.load(), (ValueMap{{"a", Value(1)}, {"b", Value("two")}}));
  ASSERT_EQ(logged.lines.size(), 1u);
  // The line gives the number of skipped rows.
  EXPECT_NE(logged.lines[0].find("4"), std::string::npos) << logged.lines[0];
  EXPECT_TRUE(brokenFiles(dir.path()).empty());
  // A bad row is replaced by the next write of its key.
  EXPECT_TRUE(backend.write({{"garbled", Value(IntList{1})}}));
  EXPECT_EQ(backend.load().at("garbled"), Value(IntList{1}));
}

// Rows as the build with 32-bit integers wrote them read as they did; an integer row past 32
// bits, which that build could not read back, is now a whole integer.
TEST(SqliteBackend, AnEarlierBuildsRowsReadTheSameAndTimesPast2038ReadWhole) {
  TempDir dir;
  { SqliteBackend(dir.path(), {}).write({{"coin", Value(100)}}); }
  {
    RawDb raw(dir / "save.db");
    ASSERT_EQ(raw.exec("INSERT INTO kv VALUES('item2time', 1, '2114380800');"
                       "INSERT INTO kv VALUES('fcat3', 1, '-2147483648');"
                       "INSERT INTO kv VALUES('count1', 2, '4294967296.0');"
                       "INSERT INTO kv VALUES('startTime', 2, '1767225600000.0');"
                       "INSERT INTO kv VALUES('toriTime', 1, '4922899200')"),
              "");
  }
  Logged logged;
  SqliteBackend backend(dir.path(), logged.log());
  const ValueMap loaded = backend.load();
  EXPECT_TRUE(logged.lines.empty()) << logged.lines[0];
  EXPECT_EQ(loaded, (ValueMap{{"coin", Value(100)},
                              {"item2time", Value(2114380800)},
                              {"fcat3", Value(std::numeric_limits<int32_t>::min())},
                              {"count1", Value(4294967296.0)},
                              {"startTime", Value(1767225600000.0)},
                              {"toriTime", Value(int64_t{4922899200})}}));
  // 4294967296 is 2^32: cut to its low 32 bits it would read as 0, but asInt32 clamps it to
  // 2147483647.
  EXPECT_EQ(loaded.at("count1").asInt32(), std::numeric_limits<int32_t>::max())
      << "a count past 32 bits reads at the top, as before";
}

}  // namespace
}  // namespace platform
