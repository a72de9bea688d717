// The fuzz targets' entry points, shared by the libFuzzer programs (fuzz_target.cpp, built
// with WH_FUZZ=ON) and the corpus test of the ordinary build, so every kept input runs through
// exactly the code the fuzzers ran.
//
// Each entry takes arbitrary bytes and returns a fault text, empty when all held. Memory and
// undefined-behaviour faults are the sanitizers' to catch; the texts are the properties the
// code promises on top (a value reads back as it was written, a failed load adds nothing…).
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "headless/driver.h"
#include "platform/sqlite_store.h"
#include "runtime/save_store.h"
#include "runtime/save_text.h"
#include "runtime/scene_data.h"
#include "runtime/value.h"

namespace fuzz {

inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == text.npos ? text.npos : nl - start));
    if (nl == text.npos) break;
    start = nl + 1;
  }
  return out;
}

// --- the store's value text

// Every text either reads as a value or gives a reason; a value's text form reads back as
// the same value of the same kind, and prints the same again; a store keeps it across a
// flush and a reload.
inline std::string valueText(const uint8_t* data, size_t size) {
  rt::ParseResult r = rt::parseValue(asText(data, size));
  if (!r.value) return r.error.empty() ? "rejected without a reason" : "";
  const rt::Value& v = *r.value;
  std::string text = rt::formatValue(v);
  rt::ParseResult again = rt::parseValue(text);
  if (!again.value) return "printed form \"" + text + "\" does not read back: " + again.error;
  if (again.value->kind() != v.kind()) return "printed form \"" + text + "\" changes kind";
  if (rt::formatValue(*again.value) != text) return "\"" + text + "\" prints differently again";
  // NaN is the one value unequal to itself; the texts above already compared it.
  if (!(*again.value == v) && text.find("nan") == std::string::npos)
    return "\"" + text + "\" reads back as a different value";

  // The readers' conversions, as the game uses them.
  int64_t i = v.asInt();
  int32_t i32 = v.asInt32();
  double d = v.asDouble();
  if (const double* exact = v.get<double>()) {
    if (std::isnan(*exact) && i != 0) return "NaN reads as a non-zero integer";
    if (!std::isnan(*exact) && std::fabs(*exact) < 9e18 && i != static_cast<int64_t>(*exact))
      return "a double in range does not truncate toward zero";
  }
  if (i32 != std::clamp<int64_t>(i, INT32_MIN, INT32_MAX))
    return "the 32-bit reader does not clamp the integer";
  if (const int64_t* exact = v.get<int64_t>(); exact && d != static_cast<double>(*exact))
    return "an integer reads as another double";
  (void)v.asBool();
  (void)v.asText();
  (void)v.asNamedCountList();
  (void)v.asIntList();

  rt::MemoryBackend backend;
  {
    rt::SaveStore store("fuzz", backend);
    store.set("k", v);
    if (!store.flush()) return "memory store would not flush";
  }
  rt::SaveStore reloaded("fuzz", backend);
  const rt::Value& back = reloaded.get("k");
  if (rt::formatValue(back) != (v.isUnset() ? "unset" : text))
    return "the store gave back " + rt::formatValue(back) + " for " + text;
  return "";
}

// --- rows of the SQLite save

// A private folder for the save file, emptied before each input and removed at exit.
inline const std::string& scratchDir() {
  static const std::string dir = [] {
    std::string base = "/tmp";
    if (const char* t = std::getenv("TMPDIR"); t && *t) base = t;
    if (::access("/dev/shm", W_OK) == 0) base = "/dev/shm";  // no disk for each input
    std::string tmpl = base + "/wh-fuzz-XXXXXX";
    const char* made = ::mkdtemp(tmpl.data());
    std::string d = made ? made : "";
    if (!d.empty()) {
      static std::string toRemove = d;
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(toRemove, ec);
      });
    }
    return d;
  }();
  return dir;
}

// One field of a row, typed by its prefix: "i:" integer, "r:" real, "x:" blob, "n:" null,
// anything else text.
inline void bindField(sqlite3_stmt* s, int col, std::string_view f) {
  auto rest = f.substr(f.size() >= 2 ? 2 : f.size());
  if (f.starts_with("i:")) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    if (ec == std::errc() && p == rest.data() + rest.size()) {
      sqlite3_bind_int64(s, col, v);
      return;
    }
  } else if (f.starts_with("r:")) {
    double v = 0;
    auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    if (ec == std::errc() && p == rest.data() + rest.size()) {
      sqlite3_bind_double(s, col, v);
      return;
    }
  } else if (f.starts_with("x:")) {
    sqlite3_bind_blob(s, col, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
    return;
  } else if (f.starts_with("n:")) {
    sqlite3_bind_null(s, col);
    return;
  }
  sqlite3_bind_text(s, col, f.data(), static_cast<int>(f.size()), SQLITE_TRANSIENT);
}

// Writes a save file from the input's lines: "key<TAB>kind<TAB>value" rows, and the
// directives "!format TEXT" (the format row), "!nometa" (no meta table) and "!loose" (a kv
// table without column types, as a foreign program might make).
inline bool writeSaveFile(const std::string& path, std::string_view text) {
  std::string format = "whiskerhouse-save-1";
  bool meta = true, loose = false;
  struct Row {
    std::string_view key, kind, value;
  };
  std::vector<Row> rows;
  for (std::string_view line : splitLines(text)) {
    if (line.starts_with("!format ")) {
      format = std::string(line.substr(8));
    } else if (line == "!nometa") {
      meta = false;
    } else if (line == "!loose") {
      loose = true;
    } else if (!line.empty()) {
      size_t t1 = line.find('\t');
      size_t t2 = t1 == line.npos ? line.npos : line.find('\t', t1 + 1);
      if (t2 == line.npos) continue;
      rows.push_back({line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)});
    }
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;
  }
  std::string schema =
      loose ? "CREATE TABLE kv(key, kind, value);"
            : "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value TEXT NOT NULL);";
  if (meta) schema += "CREATE TABLE meta(format TEXT NOT NULL);";
  // The file only has to exist: written without a journal or syncing, the quicker.
  bool ok =
      sqlite3_exec(db, ("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;" + schema).c_str(),
                   nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* s = nullptr;
  if (ok && meta) {
    ok = sqlite3_prepare_v2(db, "INSERT INTO meta VALUES(?1)", -1, &s, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_bind_text(s, 1, format.data(), static_cast<int>(format.size()), SQLITE_TRANSIENT);
      sqlite3_step(s);
    }
    sqlite3_finalize(s);
  }
  if (ok)
    ok = sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?1, ?2, ?3)", -1, &s, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < rows.size(); ++i) {
    bindField(s, 1, rows[i].key);
    bindField(s, 2, rows[i].kind);
    bindField(s, 3, rows[i].value);
    sqlite3_step(s);  // a row the schema refuses (a second key, a null) is simply not there
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  if (ok) sqlite3_finalize(s);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(db);
  return ok;
}

inline std::string describe(const rt::ValueMap& m) {
  std::string out;
  for (const auto& [k, v] : m) out += k + "=" + rt::formatValue(v) + " ";
  return out;
}

// A save of any rows opens: every value it hands over reads back as it prints, none is unset;
// after one more write, a second opening hands over the same values plus the written one.
inline std::string storeRows(const uint8_t* data, size_t size) {
  const std::string& dir = scratchDir();
  if (dir.empty()) return "no scratch folder";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  const std::string path = dir + "/save.db";
  if (!writeSaveFile(path, asText(data, size))) return "";  // SQLite itself refused the file

  const std::string kKey = "fuzz.written";
  rt::ValueMap first;
  {
    platform::SqliteBackend backend(dir, nullptr);
    first = backend.load();
    for (const auto& [k, v] : first) {
      if (v.isUnset()) return "the backend handed over an unset value for " + k;
      rt::ParseResult again = rt::parseValue(rt::formatValue(v));
      if (!again.value || rt::formatValue(*again.value) != rt::formatValue(v))
        return "value of " + k + " does not read back as it prints";
    }
    if (!backend.write({{kKey, rt::Value(7)}})) return "";  // a save it will not write into
  }
  first.insert_or_assign(kKey, rt::Value(7));
  platform::SqliteBackend again(dir, nullptr);
  rt::ValueMap second = again.load();
  if (describe(second) != describe(first))
    return "reopened save differs: had " + describe(first) + "| now " + describe(second);
  return "";
}

// --- the portable save text

// Any text is taken whole or refused with a reason; what is taken holds plain keys only,
// writes out again, and that text reads back as the same keys, kinds and printed values.
inline std::string saveText(const uint8_t* data, size_t size) {
  rt::SaveTextValues r = rt::parseSaveText(asText(data, size));
  if (!r.values) return r.error.empty() ? "refused without a reason" : "";
  rt::SaveText out = rt::formatSaveText(*r.values);
  if (!out.error.empty()) return "a save it read will not write: " + out.error;
  rt::SaveTextValues again = rt::parseSaveText(out.text);
  if (!again.values) return "its own text does not read back: " + again.error;
  if (describe(*again.values) != describe(*r.values)) return "the values changed on the way";
  for (const auto& [k, v] : *again.values)
    if (v.kind() != r.values->at(k).kind()) return "the kind of " + k + " changed on the way";
  if (rt::formatSaveText(*again.values).text != out.text) return "the text changed on the way";
  return "";
}

// --- scene data

// Any document loads or names its fault; a failed load adds no class; a loaded class answers
// every question the runtime asks of it; loading the same classes again is refused whole.
inline std::string sceneData(const uint8_t* data, size_t size) {
  rt::SceneData scenes;
  std::string_view text = asText(data, size);
  std::string err = scenes.load(text, "fuzz.json");
  if (!err.empty()) {
    if (!scenes.classes().empty()) return "a failed load kept classes: " + err;
    return "";
  }
  for (const auto& [name, cls] : scenes.classes()) {
    if (name != cls->name) return "class filed under another name";
    if (cls->frames < 1) return "class " + name + " has no frames";
    for (const auto& [label, frame] : cls->labels)
      if (cls->labelFrame(label) != frame || frame < 1 || frame > cls->frames)
        return "label " + label + " of " + name + " is off its frames";
    std::vector<int> frames = {0, 1, cls->frames, cls->frames + 1};
    for (const rt::Layer& l : cls->layers) {
      if (l.from < 1 || l.to < l.from || l.to > cls->frames)
        return "a layer of " + name + " lies outside its frames";
      if (l.kind != rt::Layer::Kind::Art && cls->childLayer(l.name) == nullptr)
        return "child " + l.name + " of " + name + " cannot be found";
      frames.push_back(l.from);
      frames.push_back(l.to);
      for (const rt::Keyframe& k : l.keys) {
        frames.push_back(k.frame - 1);
        frames.push_back(k.frame);
        frames.push_back(k.frame + 1);
      }
    }
    for (int f : frames) {
      (void)cls->labelAt(f);
      for (const rt::Layer& l : cls->layers) {
        (void)l.onFrame(f);
        (void)l.poseAt(f);
      }
    }
    (void)cls->codeName();
    (void)cls->prop("voice");
  }
  // The start-up check the game runs over its own data, over these classes.
  static const rt::ClassRegistry registry = [] {
    rt::ClassRegistry r;
    wh::registerGameClasses(r);
    return r;
  }();
  (void)wh::checkScenes(scenes, registry);
  if (!scenes.classes().empty()) {
    size_t before = scenes.classes().size();
    if (scenes.load(text, "again.json").empty()) return "the same classes loaded twice";
    if (scenes.classes().size() != before) return "a refused second load added classes";
  }
  return "";
}

// --- the script reader

// What one input may cost: the reader itself takes any count, the fuzzer needs quick runs.
inline constexpr double kMaxTicksPerInput = 250;
inline constexpr size_t kMaxLinesPerInput = 250;

inline headless::DriverOptions scriptOptions(uint64_t seed) {
  headless::DriverOptions o;  // no data dir: the save lives in memory
  o.seed = seed;
  // A campaign may run on a copy of the assets, so edits to the tree cannot move under it.
  if (const char* a = std::getenv("WH_FUZZ_ASSETS"); a && *a) o.assetDir = a;
  return o;
}

// The first byte picks the seed and the mode (strict as in tests, or lenient as the shipped
// game runs); then one script line per text line, on a fresh in-memory game. A line the reader
// refuses, or a game fault in strict mode, ends the run as it ends the script program.
// `shot` lines are left out: the fuzzer must not write files.
inline std::string script(const uint8_t* data, size_t size) {
  if (size == 0) return "";
  const uint8_t mode = data[0];
  const bool lenient = mode & 1;
  headless::Driver d(scriptOptions(mode >> 1));
  double ticks = 0;
  size_t n = 0;
  for (std::string_view line : splitLines(asText(data + 1, size - 1))) {
    if (++n > kMaxLinesPerInput) break;
    std::string_view trimmed = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    if (trimmed.starts_with("shot")) continue;
    std::string text(line);
    if (trimmed.starts_with("tick")) {
      // A count the reader would run is cut to what is left of the budget; a count beyond any
      // the reader can run (9e18 and up) goes to it as it is, to be refused.
      std::string_view arg = trimmed.substr(4);
      arg = arg.substr(std::min(arg.find_first_not_of(" \t"), arg.size()));
      double count = arg.empty() ? 1 : -1;
      if (!arg.empty()) {
        auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), count);
        if (ec != std::errc() || p != arg.data() + arg.size()) count = -1;
      }
      if (count > 0 && count < 9e18) {
        double left = kMaxTicksPerInput - ticks;
        if (left < 1) break;
        if (count > left) {
          count = std::floor(left);
          text = "tick " + std::to_string(static_cast<long>(count));
        }
        ticks += count;
      }
    }
    try {
      d.run(text);
    } catch (const headless::ScriptError&) {
      break;
    } catch (const rt::Failure&) {
      break;
    }
    if (d.started()) {
      d.stage().setStrict(!lenient);
      // Every clip a finger could reach is on the stage (a stale one would be freed memory).
      for (rt::Clip* c : d.stage().tapTargets())
        if (c->dropped()) return "a dropped clip is still a tap target: " + c->name();
    }
  }
  return "";
}

}  // namespace fuzz
