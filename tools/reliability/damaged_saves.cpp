/*
 * Builds a corpus of damaged saves and plays the game on them one at a time. damagedCases pairs a
 * name with a function that writes one bad save into a folder and with what opening it should lead
 * to: kept, moved aside, either, or left unopened. The key families supply both the flat list from
 * saveKeys and the wrong values, which are laid over one lively save so that the rest of the table
 * stays plausible. playDamagedCase runs the writer first, then starts a session on that folder,
 * checks what was moved aside, sends random inputs and, once the session is closed, checks the
 * database itself.
 */
#include "damaged_saves.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "app/newGameMc.h"
#include "files.h"
#include "platform/sqlite_store.h"

namespace reliability {

namespace {

using rt::IntList;
using rt::NamedCountList;
using rt::Value;
using rt::ValueKind;
using rt::ValueMap;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kStartS = 1767225600;  // the default clock of the headless game

std::string num(int i) {
  return std::to_string(i);
}

// Key families: the keys that share code, damaged together in the short corpus.
struct Family {
  // Also a lookup key: damagedCases picks ranges by comparing this string, so a renamed family
  // silently loses those cases.
  std::string name;  // "fcat*"
  // Never empty, and all of one kind, because damagedCases takes the kind of the first key as that
  // of the whole family.
  std::vector<SaveKey> keys;
};

// The order matters beyond looks: saveKeys flattens it, and the random cases draw one value per
// key in that order, so moving a family changes what each seed produces.
std::vector<Family> families() {
  std::vector<Family> out;
  auto single = [&](const std::string& k, ValueKind kind) { out.push_back({k, {{k, kind}}}); };
  // Both ends are included: "item", "time", 1, 12 gives item1time to item12time.
  auto numbered = [&](const std::string& name, const std::string& pre, const std::string& post,
                      int from, int to, ValueKind kind) {
    Family f{name, {}};
    for (int i = from; i <= to; ++i) f.keys.push_back({pre + num(i) + post, kind});
    out.push_back(std::move(f));
  };
  single("startTime1", ValueKind::Double);
  single("startTime2", ValueKind::Double);
  single("startTime", ValueKind::Double);
  single("ft", ValueKind::Bool);
  single("upd", ValueKind::Int);
  single("coin", ValueKind::Int);
  single("room", ValueKind::Int);
  single("nowtime", ValueKind::Int);
  single("minit", ValueKind::Int);
  single("week", ValueKind::Int);
  single("soundd", ValueKind::Bool);
  numbered("item*time", "item", "time", 1, 12, ValueKind::Int);
  single("itemList", ValueKind::NamedCountList);
  single("itemRlist", ValueKind::NamedCountList);
  numbered("item*Set", "item", "Set", 1, 4, ValueKind::Int);
  numbered("nora*", "nora", "", 1, 4, ValueKind::Int);
  numbered("count*", "count", "", 1, 4, ValueKind::Int);
  numbered("nora*time", "nora", "time", 1, 4, ValueKind::Int);
  numbered("fcat*", "fcat", "", 1, 30, ValueKind::Int);
  numbered("c*love", "c", "love", 2, 4, ValueKind::Int);
  numbered("c*exp", "c", "exp", 2, 4, ValueKind::Int);
  numbered("c*cat", "c", "cat", 2, 4, ValueKind::Int);
  numbered("cat*time", "cat", "time", 2, 4, ValueKind::Int);
  numbered("gift*Flag", "gift", "Flag", 2, 4, ValueKind::Bool);
  {
    Family f{"pa*/ma*/mu*", {}};
    for (const char* who : {"pa", "ma", "mu"})
      for (int i = 1; i <= 10; ++i) f.keys.push_back({who + num(i), ValueKind::Bool});
    out.push_back(std::move(f));
  }
  single("dai", ValueKind::Int);
  // Kept apart from "dai" because that key holds an integer while dai2 to dai6 hold booleans, and
  // a family has one kind.
  numbered("dai2..6", "dai", "", 2, 6, ValueKind::Bool);
  single("esa", ValueKind::Int);
  single("toriTime", ValueKind::Int);
  numbered("ftori*", "ftori", "", 1, 6, ValueKind::IntList);
  {
    // Six times five boolean keys, t1n1 to t6n5.
    Family f{"t*n*", {}};
    for (int b = 1; b <= 6; ++b)
      for (int s = 1; s <= 5; ++s) f.keys.push_back({"t" + num(b) + "n" + num(s), ValueKind::Bool});
    out.push_back(std::move(f));
  }
  return out;
}

// Used only to word the case names. There is no default label, so a compiler that warns about
// unhandled enum values can point at a kind added later.
const char* kindName(ValueKind k) {
  switch (k) {
    case ValueKind::Int:
      return "integer";
    case ValueKind::Double:
      return "double";
    case ValueKind::Bool:
      return "boolean";
    case ValueKind::Text:
      return "text";
    case ValueKind::NamedCountList:
      return "snack-list";
    case ValueKind::IntList:
      return "integer-list";
    case ValueKind::Unset:
      break;
  }
  return "unset";
}

// A value of `kind` that reads as something plausible, so the wrong kind is all that is wrong.
Value sampleOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int:
      return Value(3);
    case ValueKind::Double:
      return Value(2.5);
    case ValueKind::Bool:
      return Value(true);
    case ValueKind::Text:
      return Value("3");
    case ValueKind::NamedCountList:
      return Value(NamedCountList{{"n1Mc", 3}, {"r2Mc", 1}});
    case ValueKind::IntList:
      return Value(IntList{1, 2});
    case ValueKind::Unset:
      break;
  }
  return Value();
}

// A save in the middle of play: a new game's table, the tutorial done, two snacks out (one
// cat due), a bird due at the feeder, fondness and albums under way.
ValueMap livelySave() {
  // Starting from what writeNewGame stores means the settings below need only name the keys that
  // differ from a new game. The table is read from the backend after the flush.
  rt::MemoryBackend memory;
  rt::SaveStore s("damaged", memory);
  wh::newGameMc::writeNewGame(s);
  s.flush();
  ValueMap v = memory.durable();
  // Adds the key or replaces its value. startTime is in thousandths, about 1.77e12, too large for
  // 32 bits, so it is a double while the other times are integers. Place 1 has 4000 gone against a
  // count of 3600 and place 2 only 100 against 7200, which makes the first the cat that is due.
  auto set = [&](const std::string& k, Value x) { v.insert_or_assign(k, std::move(x)); };
  set("ft", true);
  set("upd", 3);
  set("coin", 1000);
  set("startTime", 1000.0 * (kStartS - 400));
  set("nowtime", kStartS - 600);
  set("minit", 60);
  set("week", 3);
  set("soundd", false);
  set("item2time", kStartS - 10);
  set("item1Set", 3);
  set("nora1", 8);
  set("count1", 3600);
  set("nora1time", kStartS - 4000);
  set("item2Set", 14);
  set("nora2", 26);
  set("count2", 7200);
  set("nora2time", kStartS - 100);
  set("esa", 4);
  set("toriTime", kStartS - 3000);
  set("dai", 2);
  set("dai2", true);
  set("fcat1", 1);
  set("fcat8", 3);
  set("fcat26", 2);
  set("c2love", 5);
  set("c2exp", 40);
  set("c3love", 11);
  set("c4love", 10);
  set("c4exp", 530);
  // The list is copied, edited and put back, so names and order stay as the new game wrote them.
  // The fixed indexes need at least 12 records here and 10 in the rare list.
  NamedCountList normal = *v.at("itemList").asNamedCountList();
  normal[0].count = 2;
  normal[4].count = 1;
  normal[11].count = 5;
  set("itemList", normal);
  NamedCountList rare = *v.at("itemRlist").asNamedCountList();
  rare[1].count = 1;
  rare[9].count = 2;
  set("itemRlist", rare);
  set("ftori1", IntList{1, 3});
  set("ftori2", IntList{2, 0});
  set("pa1", true);
  set("mu2", true);
  set("t1n1", true);
  return v;
}

// Writes through the game's own SQLite backend, so the file has the real format. A single logged
// line counts as failure, since a save that is wrong by accident would spoil the case. The backend
// is gone on return, which lets callers cut or overwrite the file afterwards; log is declared
// first because the backend's callback refers to it.
void writeSave(const std::string& dir, const ValueMap& values) {
  std::vector<std::string> log;
  platform::SqliteBackend backend(dir, [&](const std::string& l) { log.push_back(l); });
  if (!log.empty() || !backend.write(values))
    throw std::runtime_error("writing the damaged save in " + dir + " failed");
}

// Raw SQL into a fresh dir/save.db.
void writeSql(const std::string& dir, const std::string& sql) {
  std::filesystem::create_directories(dir);
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/save.db").c_str(), &db);
  char* err = nullptr;
  // Runs all the statements in the string in order and stops at the first that fails.
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // The message is copied before SQLite's buffer is freed, because the exception needs it
    // afterwards.
    std::string e = err ? err : "?";
    sqlite3_free(err);
    sqlite3_close(db);
    throw std::runtime_error("damaged save SQL: " + e);
  }
  sqlite3_close(db);
}

// Replaces the whole file, and creates it even when there are no bytes, which the zero-byte case
// relies on.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the output of this generator, so the same size and seed give the same bytes
// on every run and platform.
std::string randomBytes(size_t n, uint64_t seed) {
  std::mt19937_64 g(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(g() & 0xff);
  return s;
}

// Doubles each single quote, the SQL escape for one inside a literal: it's becomes 'it''s'.
std::string quoteSql(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Our schema with the given rows (key, kind, value as raw SQL literals).
std::string ourSchema(const std::string& rows) {
  // The rows come last because their INSERT statements need the kv table to exist already.
  return "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT NOT NULL);"
         "CREATE TABLE meta(format TEXT NOT NULL);"
         "INSERT INTO meta VALUES('whiskerhouse-save-1');" +
         rows;
}

// Numbers start at 1: (true, 3, 4) gives r1Mc, r2Mc and r3Mc with a count of 4 each.
NamedCountList snackRecords(bool rare, int n, int count) {
  NamedCountList l;
  for (int i = 1; i <= n; ++i) l.push_back({(rare ? "r" : "n") + num(i) + "Mc", count});
  return l;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid.
const std::vector<SaveKey>& saveKeys() {
  static const std::vector<SaveKey> keys = [] {
    std::vector<SaveKey> all;
    for (const Family& f : families()) all.insert(all.end(), f.keys.begin(), f.keys.end());
    return all;
  }();
  return keys;
}

// With everyKeyAlone, a value tried on a family of several keys also gets a case per key: one
// value for fcat* makes 1 case in the short corpus and 31 in the long one. The writers hold copies
// of what they need, so the list can be used after this function returns.
std::vector<DamagedCase> damagedCases(bool everyKeyAlone) {
  std::vector<DamagedCase> out;
  const ValueMap lively = livelySave();

  // A readable save: the lively one with some keys changed.
  auto values = [&](std::string name, std::vector<std::pair<std::string, Value>> changes) {
    ValueMap v = lively;
    for (auto& [k, x] : changes) {
      // An unset value here means the key is missing from the save. A stored row of the unset kind
      // is a different case, made in section 2.
      if (x.isUnset())
        v.erase(k);
      else
        v.insert_or_assign(k, x);
    }
    // The table is captured by value, as v ends with this call while the writer runs later.
    out.push_back({std::move(name), [v](const std::string& dir) { writeSave(dir, v); },
                   DamagedCase::Expect::Kept});
  };
  // The same value in every key of a family (or, in the long corpus, in each key alone too).
  auto family = [&](const Family& f, const std::string& what, const Value& x) {
    std::vector<std::pair<std::string, Value>> all;
    for (const auto& k : f.keys) all.push_back({k.name, x});
    values(f.name + " = " + what, all);
    // A family of one key is skipped, since its own case would repeat the one just added.
    if (everyKeyAlone && f.keys.size() > 1)
      for (const auto& k : f.keys) values(k.name + " = " + what, {{k.name, x}});
  };

  // 1. Files that are no save of this game: kept aside, a fresh store started.
  using E = DamagedCase::Expect;
  // Unlike values, which expects the save to be kept, this takes the expected outcome from the
  // caller.
  auto file = [&](std::string name, E expect, std::function<void(const std::string&)> w) {
    out.push_back({"file: " + std::move(name), std::move(w), expect});
  };
  // SQLite treats an empty file as a new, empty database, so this one is expected to stay in place
  // while random bytes are not.
  file("zero bytes", E::Kept, [](const std::string& d) { writeBytes(d + "/save.db", ""); });
  // The size doubles as the seed, so each file has its own repeatable content.
  for (size_t n : {1, 100, 4096, 65536})
    file(std::to_string(n) + " random bytes", E::SetAside,
         [n](const std::string& d) { writeBytes(d + "/save.db", randomBytes(n, n)); });
  file("an SQLite header and random bytes", E::SetAside, [](const std::string& d) {
    std::string b = randomBytes(8192, 7);
    // SQLite's header string is 16 bytes with its closing zero, which a plain literal would lose
    // on conversion, so it is appended by hand. The bytes are replaced, not inserted, and the file
    // stays 8192 long.
    std::string header = std::string("SQLite format 3") + '\0';
    b.replace(0, header.size(), header);
    writeBytes(d + "/save.db", b);
  });
  file("text", E::SetAside,
       [](const std::string& d) { writeBytes(d + "/save.db", "coin=100\nroom=3\n"); });
  for (double share : {0.02, 0.3, 0.5, 0.75, 0.999}) {
    // Four characters of the percentage go in the name: 0.3 becomes 30.000000 and then "30.0".
    // Whether the save is kept depends on what the cut removes, so both outcomes are accepted.
    file("a save truncated to " +
             std::to_string(static_cast<int>(share * 1000) / 10.0).substr(0, 4) + "%",
         E::Either, [lively, share](const std::string& d) {
           // The padding adds 200 values of 120 characters, 24000 in all, so the different shares
           // cut at really different places.
           ValueMap v = lively;
           // Long enough to span several pages.
           for (int i = 0; i < 200; ++i)
             v.insert_or_assign("pad" + num(i), Value(std::string(120, 'x')));
           writeSave(d, v);
           auto size = std::filesystem::file_size(d + "/save.db");
           std::filesystem::resize_file(d + "/save.db", static_cast<uintmax_t>(size * share));
         });
  }
  file("a save with a page overwritten", E::Either, [lively](const std::string& d) {
    writeSave(d, lively);
    // Opening for both input and output keeps the existing content; output alone would empty the
    // file first.
    std::fstream f(d + "/save.db", std::ios::in | std::ios::out | std::ios::binary);
    // With 4096-byte pages this starts 16 bytes into the second page, and the 2000 bytes end at
    // 6112, inside it. The first page, with the file header, is untouched.
    f.seekp(4096 + 16);
    std::string junk = randomBytes(2000, 3);
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  });
  file("a foreign SQLite database", E::SetAside, [](const std::string& d) {
    writeSql(d, "CREATE TABLE users(name TEXT, score INTEGER); INSERT INTO users VALUES('a', 1);");
  });
  file("a foreign kv table", E::SetAside, [](const std::string& d) {
    writeSql(d, "CREATE TABLE kv(k, v); INSERT INTO kv VALUES('coin', 100);");
  });
  file("another format name", E::SetAside, [](const std::string& d) {
    writeSql(d,
             "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT NOT NULL);"
             "CREATE TABLE meta(format TEXT NOT NULL); INSERT INTO meta VALUES('other-game-9');");
  });
  file("no format row", E::SetAside, [](const std::string& d) {
    writeSql(d,
             "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT NOT NULL);"
             "CREATE TABLE meta(format TEXT NOT NULL);");
  });
  file("no values table", E::SetAside, [](const std::string& d) {
    writeSql(
        d,
        "CREATE TABLE meta(format TEXT NOT NULL); INSERT INTO meta VALUES('whiskerhouse-save-1');");
  });
  // The folder inside makes save.db a folder that isn't empty, so it can neither be opened as a
  // database nor removed by a plain delete.
  file("save.db is a folder", E::Unopened,
       [](const std::string& d) { std::filesystem::create_directories(d + "/save.db/x"); });
  // The junk is written once writeSave has closed the database. SQLite ignores a log whose header
  // doesn't check out, so the good save should still be read.
  file("a garbage -wal beside a good save", E::Kept, [lively](const std::string& d) {
    writeSave(d, lively);
    writeBytes(d + "/save.db-wal", randomBytes(40000, 11));
  });
  file("a garbage -journal beside a good save", E::Kept, [lively](const std::string& d) {
    writeSave(d, lively);
    writeBytes(d + "/save.db-journal", randomBytes(5000, 12));
  });

  // 2. Our schema with rows that do not read back: skipped, the rest kept.
  auto rows = [&](std::string name, std::string sql) {
    std::string all;
    // The other lively keys are added as good rows. A key named in the damaged SQL is left out,
    // because key is the primary key and a second row for it would make the whole script fail. The
    // search includes the quotes, so a row for 'dai' would not also drop 'dai2'.
    for (const auto& [k, v] : lively)
      if (!sql.empty() && sql.find("'" + k + "'") == std::string::npos)
        all += "INSERT INTO kv VALUES(" + quoteSql(k) + "," + num(static_cast<int>(v.kind())) +
               "," + quoteSql(rt::formatValue(v)) + ");";
    out.push_back({"rows: " + std::move(name),
                   [s = ourSchema(all + sql)](const std::string& d) { writeSql(d, s); }, E::Kept});
  };
  rows("a kind that does not match the value", "INSERT INTO kv VALUES('coin', 3, '100');");
  rows("a value that does not parse", "INSERT INTO kv VALUES('room', 1, '[[1,');");
  rows("a value that does not parse (list)",
       "INSERT INTO kv VALUES('itemList', 5, '[[\"n1Mc\",0],');");
  rows("an unknown kind number", "INSERT INTO kv VALUES('week', 99, '3');");
  // The column has TEXT affinity, so SQLite stores the bare 60 as the text '60'.
  rows("an integer column where text belongs", "INSERT INTO kv VALUES('minit', 1, 60);");
  // Affinity doesn't convert blobs, so this value stays a blob in a text column.
  rows("a blob value", "INSERT INTO kv VALUES('c2love', 1, x'00ff00');");
  rows("a key of no name", "INSERT INTO kv VALUES('', 1, '5');");
  // Since integers are 64-bit this row reads back: a balance of 99999999999, which the house
  // reads at the 32-bit top.
  rows("an integer literal beyond 32 bits kept as an integer kind",
       "INSERT INTO kv VALUES('coin', 1, '99999999999');");
  rows("an unset row", "INSERT INTO kv VALUES('room', 0, 'unset');");

  // 3. Every key with a value of each wrong kind.
  for (const Family& f : families()) {
    for (ValueKind k : {ValueKind::Int, ValueKind::Double, ValueKind::Bool, ValueKind::Text,
                        ValueKind::NamedCountList, ValueKind::IntList}) {
      // A family's own kind is no damage, so it is passed over.
      if (k == f.keys.front().kind) continue;
      family(f, kindName(k), sampleOf(k));
    }
    // List families get no case here; the snack lists have their empty list in section 6.
    if (f.keys.front().kind != ValueKind::IntList &&
        f.keys.front().kind != ValueKind::NamedCountList)
      family(f, "[]", Value(IntList{}));
    family(f, "unset", Value());
  }

  // 4. Integers at and past every edge, NaN and infinite doubles where integers belong.
  const std::vector<std::pair<std::string, Value>> extremes = {
      {"-1", Value(-1)},
      {"2147483647", Value(kMax)},
      {"-2147483648", Value(kMin)},
      {"4294967296.0", Value(4294967296.0)},
      {"-1e12", Value(-1e12)},
      {"nan", Value(kNaN)},
      {"inf", Value(kInf)},
      {"-inf", Value(-kInf)},
      {"1.5", Value(1.5)},
  };
  // Integer keys get the doubles too. 4294967296.0 is 2 to the 32nd, whose low 32 bits are all
  // zero, so a conversion that merely dropped the high bits would turn it into 0.
  for (const Family& f : families()) {
    if (f.keys.front().kind == ValueKind::Int || f.keys.front().kind == ValueKind::Double)
      for (const auto& [what, x] : extremes) family(f, what, x);
  }
  // 1e300 is finite, so a test for NaN or infinity lets it through, yet it is far beyond any
  // 64-bit integer.
  for (const auto& [what, x] : std::vector<std::pair<std::string, Value>>{
           {"0", Value(0)}, {"1e300", Value(1e300)}, {"-1e300", Value(-1e300)}})
    for (const char* k : {"startTime", "startTime1", "startTime2"})
      values(std::string(k) + " = " + what, {{k, x}});

  // 5. Out of each key's own range.
  auto ints = [&](const std::string& key, std::initializer_list<int32_t> xs) {
    // One case per number, each changing this key alone; range below puts the number in every key
    // of a family.
    for (int32_t x : xs) values(key + " = " + num(x), {{key, Value(x)}});
  };
  ints("room", {0, 5, 99});
  ints("dai", {0, 7, 99});
  ints("esa", {0, 1, 5, 99});
  ints("week", {0, 8, 99});
  ints("minit", {181, 1000});
  // 3 is absent because the lively save already has it.
  ints("upd", {0, 1, 2, 4});
  // 2147483600 is 47 below the 32-bit top, so a modest gain would pass it.
  ints("coin", {0, 2147483600});
  for (const Family& f : families()) {
    auto range = [&](std::initializer_list<int32_t> xs) {
      for (int32_t x : xs) family(f, num(x), Value(x));
    };
    if (f.name == "c*love") range({0, 11, 12, 99});
    if (f.name == "c*exp") range({9999, 2147483640});
    if (f.name == "c*cat") range({0, 4, 99});
    if (f.name == "item*Set") range({0, 12, 13, 22, 23, 99});
    if (f.name == "nora*") range({0, 31, 99});
    // 2147483646 is one below the top: the first increment still fits and the second doesn't.
    if (f.name == "fcat*") range({1, 2, 2147483646});
    if (f.name == "count*") range({0});
  }
  // Place slots holding a snack and a cat of any kind, due at once.
  for (int32_t kind : {0, -1, 31, 99, kMax, kMin}) {
    std::vector<std::pair<std::string, Value>> c;
    for (int n = 1; n <= 4; ++n) {
      // The four places get 5, 10, 15 and 20. With a count of 1 and a start 100 before the game's
      // clock, each wait is already over when the session begins.
      c.push_back({"item" + num(n) + "Set", Value(n * 5)});
      c.push_back({"nora" + num(n), Value(kind)});
      c.push_back({"count" + num(n), Value(1)});
      c.push_back({"nora" + num(n) + "time", Value(kStartS - 100)});
    }
    values("every place due with cat kind " + num(kind), c);
  }
  // The feeder with each stand and seed, the bird due.
  for (int32_t dai : {0, 7, kMax, kMin})
    values("a bird due at stand " + num(dai),
           {{"dai", Value(dai)}, {"esa", Value(2)}, {"toriTime", Value(1)}});
  // A toriTime of 1 lies far before the clock's start. The stand isn't changed here and stays the
  // lively save's 2.
  for (int32_t esa : {5, kMax, kMin})
    values("a bird due on seed " + num(esa), {{"esa", Value(esa)}, {"toriTime", Value(1)}});

  // 6. Snack lists too short, too long, of non-pairs, unknown names, odd counts.
  for (bool rare : {false, true}) {
    const std::string key = rare ? "itemRlist" : "itemList";
    // The full length of each list, which the cases below match or miss.
    const int n = rare ? 15 : 12;
    auto list = [&](const std::string& what, Value x) {
      values(key + ": " + what, {{key, std::move(x)}});
    };
    list("empty", Value(NamedCountList{}));
    list("one record", Value(snackRecords(rare, 1, 4)));
    list("one record short", Value(snackRecords(rare, rare ? 9 : 11, 2)));
    list("one record more", Value(snackRecords(rare, n + 1, 2)));
    list("100 records", Value(snackRecords(rare, 100, 1)));
    // Fifteen integers: as many entries as the full rare list and three more than the normal one,
    // so only the kind of entry is wrong for the rare list.
    list("integers, not pairs", Value(IntList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    NamedCountList unknown;
    for (int i = 0; i < n; ++i) unknown.push_back({"zz" + num(i) + "Mc", 3});
    list("unknown class names", Value(unknown));
    // The length is right for this list but every name has the other list's prefix.
    list("the other list's names", Value(snackRecords(!rare, n, 3)));
    NamedCountList empty;
    for (int i = 0; i < n; ++i) empty.push_back({"", 3});
    list("names of no letters", Value(empty));
    list("negative counts", Value(snackRecords(rare, n, -5)));
    // At this count a single added snack would overflow a 32-bit integer.
    list("counts at the 32-bit top", Value(snackRecords(rare, n, kMax)));
    list("counts at the 32-bit bottom", Value(snackRecords(rare, n, kMin)));
    NamedCountList twice = snackRecords(rare, n, 1);
    for (auto& r : twice) r.name = rare ? "r2Mc" : "n2Mc";
    list("one name in every record", Value(twice));
  }

  // 7. Bird lists with stories outside 1..5, repeats, the opened mark many times.
  for (const auto& [what, l] : std::vector<std::pair<std::string, IntList>>{
           {"[0]", {0}},
           {"[6]", {6}},
           {"[-1]", {-1}},
           {"[1,1,1]", {1, 1, 1}},
           {"[5,5,0,0]", {5, 5, 0, 0}},
           {"[2147483647]", {kMax}},
           {"[-2147483648]", {kMin}},
           {"[0,1,2,3,4,5,6,7]", {0, 1, 2, 3, 4, 5, 6, 7}},
           {"1000 stories", IntList(1000, 3)},
       }) {
    // Nine lists, each put in all six keys at once and, in the long corpus, in each key alone as
    // well: 9 cases or 63.
    for (const Family& f : families())
      if (f.name == "ftori*") family(f, what, Value(l));
  }

  // 8. Everything at once: every key a random value of a random kind.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // Seeded afresh for each case, so a case can be rebuilt from the seed in its name. Changing
    // the pool's size or order changes what the seeds stand for.
    std::mt19937_64 g(seed);
    const std::vector<Value> pool = {
        Value(0),
        Value(-1),
        Value(kMax),
        Value(kMin),
        Value(3),
        Value(99),
        Value(kNaN),
        Value(kInf),
        Value(-kInf),
        Value(1e12),
        Value(true),
        Value(false),
        Value("x"),
        Value(""),
        Value(IntList{}),
        Value(IntList{7, 7}),
        Value(NamedCountList{{"n3Mc", -2}}),
        Value(),
    };
    std::vector<std::pair<std::string, Value>> c;
    // Drawing the unset value, one of the 18 in the pool, removes the key, so these saves also
    // have gaps.
    for (const SaveKey& k : saveKeys()) c.push_back({k.name, pool[g() % pool.size()]});
    values("every key random, seed " + std::to_string(seed), c);
  }
  return out;
}

// An empty fault means the case passed. Later checks run only while it is empty, so the earliest
// finding is the one reported.
CaseResult playDamagedCase(const DamagedCase& c, uint64_t seed, long inputs,
                           const std::string& workBase) {
  CaseResult r;
  ScratchDir work(workBase, "wh-damaged-");
  const std::string dir = work / "save";
  ::mkdir(dir.c_str(), 0700);
  c.write(dir);
  // Read before the session starts, because opening the save may move it or change it, and the
  // file kept aside is compared with these bytes.
  std::string original;
  bool wasFile = std::filesystem::is_regular_file(dir + "/save.db");
  if (wasFile) {
    std::ifstream in(dir + "/save.db", std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  headless::DriverOptions o;
  o.dataDir = dir;
  o.seed = seed;
  // Declared outside the try block so that its recent inputs and statistics are still there after
  // an exception.
  RandomPlayer player(seed, {});
  try {
    // Lives only inside the try block, so it is destroyed before the integrity check below opens
    // the same database.
    Session s(o);
    s.start();
    std::vector<std::string> aside = movedAside(dir);
    r.setAside = !aside.empty();
    using E = DamagedCase::Expect;
    // Either passes both tests, whichever way it went.
    if (c.expect == E::SetAside && !r.setAside) r.fault = "not moved aside";
    if ((c.expect == E::Kept || c.expect == E::Unopened) && r.setAside)
      r.fault = "moved aside: " + aside[0];
    if (r.setAside && r.fault.empty()) {
      std::ifstream in(dir + "/" + aside[0], std::ios::binary);
      std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (kept != original) r.fault = "the file kept aside is not the file that was there";
      // With the old save moved aside the game has to begin as new, so being at "game" this early
      // means that old progress was picked up or the opening was skipped.
      if (s.driver().stage().root()->currentLabel() == "game")
        r.fault = "a fresh store went straight to the house";
    }
    if (r.fault.empty()) player.play(s, inputs);
  } catch (const std::exception& e) {
    r.fault = std::string(e.what()) + "\n last inputs:\n" + player.recent();
  }
  r.stats = player.stats();
  // Skipped for an unopened case, and when there is no regular file to check.
  if (r.fault.empty() && c.expect != DamagedCase::Expect::Unopened &&
      std::filesystem::is_regular_file(dir + "/save.db")) {
    if (std::string check = integrityCheck(dir + "/save.db"); check != "ok")
      r.fault = "integrity_check after play: " + check;
  }
  // Looked at again after play, since the check in the session only covers what happened at the
  // start.
  if (r.fault.empty() && c.expect == DamagedCase::Expect::Unopened && movedAside(dir).size())
    r.fault = "a folder in the save's place was moved";
  return r;
}

}  // namespace reliability
