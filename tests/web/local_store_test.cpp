// The browser's save: one text under the application id, written whole at every flush.
#include "web/local_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/save_transfer.h"
#include "platform/sqlite_store.h"
#include "platform/temp_dir.h"
#include "runtime/save_text.h"
#include "support/house_of_every_kind.h"

namespace {

using rt::Value;

// localStorage as a map; it can be told to refuse writes, as a full quota does.
struct FakeArea : web::TextArea {
  std::map<std::string, std::string> items;
  bool refuse = false;
  // Counts accepted writes only, as a refused one returns before it; the tests use it to prove
  // that a flush is a single write.
  int sets = 0;
  std::optional<std::string> get(const std::string& key) override {
    auto it = items.find(key);
    // A missing key must differ from an empty text: with no key a new save simply begins, while an
    // empty text counts as unreadable and is kept aside.
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  bool set(const std::string& key, const std::string& text) override {
    // A refusal leaves the earlier text under the key untouched, so tests can compare it with what
    // was there before.
    if (refuse) return false;
    ++sets;
    items[key] = text;
    return true;
  }
};

struct Fixture : ::testing::Test {
  FakeArea area;
  std::vector<std::string> log;
  // Each call makes a new store over the same area, which stands for a reload of the page:
  // whatever it finds must have come through the text. The clock is fixed, so the names of kept
  // copies, which end in its milliseconds, can be written out in the tests.
  web::LocalStore open() {
    return web::LocalStore(
        area, "whiskerhouse", [this](const std::string& l) { log.push_back(l); },
        [] { return 1766473200000.0; });
  }
};

using LocalStoreTest = Fixture;

TEST_F(LocalStoreTest, EveryKindComesBackAfterAReloadAndEachFlushIsOneWrite) {
  // The values cover what the text form could lose: an integer past 32 bits, a double with a
  // fraction, an empty list, and a key and a string holding tabs, line breaks and quotes. A tab
  // parts key from value and a line break ends a record, so both must be escaped inside them.
  rt::ValueMap values{{"coin", Value(120)},
                      {"item2time", Value(int64_t{4922899200})},
                      {"startTime", Value(1766473200.5)},
                      {"ft", Value(true)},
                      {"name\twith\nbreaks \"q\"", Value(std::string("a\tb\nc \\ \""))},
                      {"itemList", Value(rt::NamedCountList{{"n1Mc", 3}, {"n2Mc", 0}})},
                      {"ftori1", Value(rt::IntList{1, 4, 0})},
                      {"empty", Value(rt::IntList{})}};
  {
    web::LocalStore store = open();
    rt::SaveStore save("whiskerhouse", store);
    // Eight values are set before one flush, yet the area sees one write, since the save is a
    // single text.
    for (const auto& [k, v] : values) save.set(k, v);
    ASSERT_TRUE(save.flush());
    EXPECT_EQ(area.sets, 1);
    save.set("coin", Value(100));
    save.set("ft", Value());  // unset removes the key
    ASSERT_TRUE(save.flush());
    EXPECT_EQ(area.sets, 2);
  }
  values["coin"] = Value(100);
  values.erase("ft");
  web::LocalStore again = open();
  EXPECT_EQ(again.load(), values);
  EXPECT_TRUE(log.empty());
}

// The text of the build with 32-bit integers reads as it did; a time past 32 bits, which that
// build would have read as a double, is a whole integer.
TEST_F(LocalStoreTest, AnEarlierBuildsTextReadsTheSameAndTimesPast2038ReadWhole) {
  // This text has no "written" line, and must still load without being taken for broken. The ".0"
  // keeps count1 a double although its value is whole, while toriTime, without a point, must come
  // back as an integer even though it is above 2147483647.
  area.items["whiskerhouse"] =
      "whiskerhouse save 1\n\"coin\"\t100\n\"item2time\"\t2114380800\n"
      "\"count1\"\t4294967296.0\n\"toriTime\"\t4922899200\n";
  web::LocalStore store = open();
  EXPECT_EQ(store.load(), (rt::ValueMap{{"coin", Value(100)},
                                        {"item2time", Value(2114380800)},
                                        {"count1", Value(4294967296.0)},
                                        {"toriTime", Value(int64_t{4922899200})}}));
  EXPECT_TRUE(log.empty());
}

TEST_F(LocalStoreTest, ARefusedWriteChangesNothingAndTheNextFlushWritesEverything) {
  web::LocalStore store = open();
  rt::SaveStore save("whiskerhouse", store);
  save.set("coin", Value(10));
  ASSERT_TRUE(save.flush());
  const std::string before = area.items["whiskerhouse"];

  area.refuse = true;
  save.set("coin", Value(30));
  save.set("dai1", Value(1));
  EXPECT_FALSE(save.flush());
  EXPECT_EQ(area.items["whiskerhouse"], before);
  EXPECT_EQ(save.getInt("coin"), 30);  // play goes on with the values in memory

  area.refuse = false;
  // Only esa is set after the refusal. That coin and dai1 land with it shows that a failed flush
  // keeps its changes pending instead of dropping them.
  save.set("esa", Value(2));
  ASSERT_TRUE(save.flush());
  EXPECT_EQ(open().load(),
            (rt::ValueMap{{"coin", Value(30)}, {"dai1", Value(1)}, {"esa", Value(2)}}));
}

TEST_F(LocalStoreTest, AnUnreadableSaveIsKeptAsideNeverWrittenOver) {
  const std::string kept = "whiskerhouse.broken-1766473200000";
  struct Case {
    const char* name;
    std::string text;
    rt::ValueMap kept;  // what the game still finds
  };
  const std::string head = std::string(web::LocalStore::kFormatLine) + "\n";
  // The first three texts lack the expected format line, so nothing is read from them. The other
  // three have it and one bad line each: the good coin line is still used, but the whole text is
  // kept aside all the same.
  std::vector<Case> cases = {
      {"foreign text", "{\"coin\": 5}", {}},
      {"empty", "", {}},
      {"another format", "whiskerhouse save 2\n\"coin\"\t5\n", {}},
      {"a line without a value", head + "\"coin\"\t5\n\"room\"\n", {{"coin", Value(5)}}},
      {"a value that does not parse", head + "\"coin\"\t5\n\"esa\"\t[1,\n", {{"coin", Value(5)}}},
      {"a key that is not text", head + "7\t5\n\"coin\"\t5\n", {{"coin", Value(5)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replacing the whole map also removes the last case's kept copy. Left there, it would hold
    // the name, and this case's copy would get a "-1" at its end.
    area.items = {{"whiskerhouse", c.text}};
    log.clear();
    web::LocalStore store = open();
    EXPECT_EQ(store.load(), c.kept);
    EXPECT_EQ(store.keptAside(), kept);
    // The copy is the text exactly as found, with the lines that could not be read.
    EXPECT_EQ(area.items[kept], c.text);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(kept), std::string::npos);
    // The line says what happens next: a fresh save, or the values that read back going on.
    EXPECT_NE(log[0].find(c.kept.empty() ? "a new save begins" : "goes on with the values"),
              std::string::npos)
        << log[0];

    // A write is given changes, not the whole house: room joins the values that were read back.
    // With nothing read back, the new save holds room alone.
    ASSERT_TRUE(store.write({{"room", Value(2)}}));
    rt::ValueMap now = c.kept;
    now["room"] = Value(2);
    EXPECT_EQ(open().load(), now);
    EXPECT_EQ(area.items[kept], c.text);
  }
}

TEST_F(LocalStoreTest, ASaveThatCannotBeKeptAsideIsLeftAlone) {
  area.items = {{"whiskerhouse", "not ours"}};
  // Refusing before the load makes the attempt to keep the text aside fail, so the area's own key
  // holds the only copy.
  area.refuse = true;
  web::LocalStore store = open();
  EXPECT_TRUE(store.load().empty());
  EXPECT_EQ(store.keptAside(), "");
  area.refuse = false;
  // The area takes writes again, but this store still declines: with no copy made, writing would
  // destroy the only text there is.
  EXPECT_FALSE(store.write({{"coin", Value(1)}}));
  EXPECT_EQ(area.items["whiskerhouse"], "not ours");
  ASSERT_EQ(log.size(), 1u);
}

TEST_F(LocalStoreTest, AKeptCopyNeverReplacesAnEarlierOne) {
  // The name the copy would get at this fixed time is already in use, so a number is added to it
  // and both texts survive.
  area.items = {{"whiskerhouse", "first"}, {"whiskerhouse.broken-1766473200000", "older"}};
  web::LocalStore store = open();
  store.load();
  EXPECT_EQ(store.keptAside(), "whiskerhouse.broken-1766473200000-1");
  EXPECT_EQ(area.items["whiskerhouse.broken-1766473200000"], "older");
  EXPECT_EQ(area.items["whiskerhouse.broken-1766473200000-1"], "first");
}

TEST_F(LocalStoreTest, AnImportedHouseReplacesTheSaveWholeAfterTheOldOneIsKept) {
  web::LocalStore store = open();
  rt::SaveStore save("whiskerhouse", store);
  save.set("coin", Value(10));
  save.set("fcat3", Value(2));
  ASSERT_TRUE(save.flush());
  const std::string before = area.items["whiskerhouse"];
  // The first name for the copy is taken beforehand, so the import has to choose the one ending in
  // "-1".
  area.items["whiskerhouse.before-import-1766473200000"] = "an earlier import's copy";

  const rt::ValueMap imported{{"coin", Value(700)}, {"ftori1", Value(rt::IntList{2, 0})}};
  std::string error;
  // The result is the key under which the old save was kept. An empty result means failure, with
  // the reason in error.
  EXPECT_EQ(store.replaceAll(imported, error), "whiskerhouse.before-import-1766473200000-1");
  EXPECT_EQ(error, "");
  EXPECT_EQ(area.items["whiskerhouse.before-import-1766473200000-1"], before);
  EXPECT_EQ(area.items["whiskerhouse.before-import-1766473200000"], "an earlier import's copy");
  // fcat3 is gone: the save is the imported house, not a mix of the two.
  EXPECT_EQ(open().load(), imported);
  // The store that did the import must also answer with the new house, and not with values it held
  // from before.
  EXPECT_EQ(store.load(), imported);
}

TEST_F(LocalStoreTest, AnImportTheBrowserWillNotStoreChangesNothing) {
  struct FussyArea : FakeArea {
    // Refuses by key, so that one of the import's two writes can fail while the other is accepted.
    // By default nothing is refused, which lets the first save land.
    std::function<bool(const std::string&)> refuses = [](const std::string&) { return false; };
    bool set(const std::string& key, const std::string& text) override {
      return !refuses(key) && FakeArea::set(key, text);
    }
  };
  // The import writes the copy first and the new save second. If the copy fails, the old save must
  // not be replaced; if the new save fails, the old text must still stand under its own key.
  const std::pair<const char*, std::function<bool(const std::string&)>> cases[] = {
      {"the copy", [](const std::string& k) { return k.starts_with("whiskerhouse.before"); }},
      {"the new save", [](const std::string& k) { return k == "whiskerhouse"; }},
  };
  for (const auto& [name, refuses] : cases) {
    SCOPED_TRACE(name);
    FussyArea fussy;
    web::LocalStore store(
        fussy, "whiskerhouse", [](const std::string&) {}, [] { return 1.0; });
    ASSERT_TRUE(store.write({{"coin", Value(10)}}));
    const std::string before = fussy.items["whiskerhouse"];
    // Set only after the first write, since the second rule would have refused that one too.
    fussy.refuses = refuses;
    std::string error;
    EXPECT_EQ(store.replaceAll({{"coin", Value(700)}}, error), "");
    EXPECT_NE(error, "");
    EXPECT_EQ(fussy.items["whiskerhouse"], before);
    // Asked of the same store, this shows that the failed import left no trace of coin 700 in its
    // values either.
    EXPECT_EQ(store.load(), (rt::ValueMap{{"coin", Value(10)}}));
  }
}

// A house exported by the desktop game comes into the browser's save as it was, every kind
// the same; and the desktop's file the browser test takes in is one this game writes today.
TEST_F(LocalStoreTest, AHouseExportedOnTheDesktopComesInWhole) {
  const rt::ValueMap house = testing_support::houseOfEveryKind();
  testing_support::TempDir tmp;
  std::string message;
  {
    // The inner scope closes the desktop's store before the export reads the same folder.
    platform::SqliteBackend desktop(tmp / "desktop", nullptr);
    ASSERT_TRUE(desktop.write(house));
  }
  ASSERT_TRUE(platform::exportSave(tmp / "desktop", tmp / "house.txt", message)) << message;
  // Binary mode keeps the line ends as written, since the text is parsed and compared byte by
  // byte.
  std::ifstream in(tmp / "house.txt", std::ios::binary);
  rt::SaveTextValues file = rt::parseSaveText(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(file.values) << file.error;

  {
    web::LocalStore browser = open();
    // The browser starts with a house of its own. Neither its coin nor its fcat9 may remain after
    // the import, and the result below is not empty because this house was kept.
    ASSERT_TRUE(browser.write({{"coin", Value(1)}, {"fcat9", Value(2)}}));
    std::string error;
    EXPECT_NE(browser.replaceAll(*file.values, error), "");
    EXPECT_EQ(error, "");
  }
  EXPECT_EQ(open().load(), house);

  std::ifstream fixture(WH_TEST_DIR "/web/desktop-house.txt", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(fixture), {}};
  rt::SaveTextValues made = rt::parseSaveText(text);
  ASSERT_TRUE(made.values) << made.error;
  // Parsing the stored file and formatting it again must give the same bytes. A change to the text
  // form therefore fails here until the file is made anew.
  EXPECT_EQ(rt::formatSaveText(*made.values).text, text);
}

// IndexedDB's copy as a string the page read at start; its writes are counted.
struct FakeCopy : web::TextCopy {
  // What the page read at its start. Writes go to the list below and leave this as it is, so a
  // test decides alone what a load finds.
  std::optional<std::string> held;
  std::vector<std::string> writes;
  std::optional<std::string> text() override { return held; }
  void write(const std::string& t) override { writes.push_back(t); }
};

TEST_F(LocalStoreTest, EveryWriteReachesTheSecondCopyCountedAndARefusedOneDoesNot) {
  FakeCopy copy;
  web::LocalStore store = open();
  // The copy is attached before the load, because the load is what compares the two texts.
  store.keepSecondCopy(copy);
  std::vector<rt::ValueMap> told;
  store.onWritten([&](const rt::ValueMap& v) { told.push_back(v); });
  store.load();
  ASSERT_TRUE(store.write({{"coin", Value(1)}}));
  ASSERT_TRUE(store.write({{"coin", Value(2)}}));
  area.refuse = true;
  EXPECT_FALSE(store.write({{"coin", Value(3)}}));
  ASSERT_EQ(copy.writes.size(), 2u);
  // The copy gets the same text as the area, count included, so either can serve as the save at
  // the next start.
  EXPECT_EQ(copy.writes[1], area.items["whiskerhouse"]);
  // The refused third write does not raise the count, reach the copy or call the listener.
  EXPECT_EQ(store.written(), 2u);
  // The count stands on a line of its own after the format line, without the quotes that mark a
  // key.
  EXPECT_NE(copy.writes[1].find("\nwritten 2\n"), std::string::npos) << copy.writes[1];
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], (rt::ValueMap{{"coin", Value(2)}}));
}

TEST_F(LocalStoreTest, TheStartTakesTheNewerReadableCopyAndKeepsTheOther) {
  const std::string head = std::string(web::LocalStore::kFormatLine) + "\n";
  auto text = [&](int written, int coin) {
    return head + "written " + std::to_string(written) + "\n\"coin\"\t" + std::to_string(coin) +
           "\n";
  };
  struct Case {
    const char* name;
    std::optional<std::string> local, copy;
    int coin;               // the house the game finds
    const char* keptAs;     // the area's text kept under this key, or none
    bool areaHoldsTheCopy;  // the area holds the copy's text again at once
  };
  const std::string earlier = head + "\"coin\"\t5\n";  // an earlier build's, no count
  // The higher count wins: 7 in the copy beats 3 in the area, but loses to 8. A text without a
  // count is older than even count 1, and equal counts leave the area as it is. An unreadable text
  // loses to a readable one whatever its count.
  const Case cases[] = {
      {"local storage gone", std::nullopt, text(7, 70), 70, nullptr, true},
      {"the copy newer", text(3, 30), text(7, 70), 70, "whiskerhouse.older-1766473200000", true},
      {"an earlier build's text", earlier, text(1, 10), 10, "whiskerhouse.older-1766473200000",
       true},
      {"the copy's last write never landed", text(8, 80), text(7, 70), 80, nullptr, false},
      {"the same write", text(7, 70), text(7, 70), 70, nullptr, false},
      {"no copy yet", earlier, std::nullopt, 5, nullptr, false},
      {"the copy unreadable", text(3, 30), std::string("garbage"), 30, nullptr, false},
      {"local storage unreadable", std::string("garbage"), text(2, 20), 20,
       "whiskerhouse.broken-1766473200000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area.items.clear();
    if (c.local) area.items["whiskerhouse"] = *c.local;
    log.clear();
    FakeCopy copy;
    copy.held = c.copy;
    web::LocalStore store = open();
    store.keepSecondCopy(copy);
    EXPECT_EQ(store.load(), (rt::ValueMap{{"coin", Value(c.coin)}}));
    // The area's text is kept only where it is replaced by the copy; the log line must name both
    // the key and where the newer text came from.
    if (c.keptAs) {
      EXPECT_EQ(area.items[c.keptAs], *c.local);
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find(c.keptAs), std::string::npos) << log[0];
      EXPECT_NE(log[0].find("IndexedDB"), std::string::npos) << log[0];
    }
    // Taking the copy is logged once, even when the area was empty and nothing had to be kept.
    if (c.areaHoldsTheCopy) {
      EXPECT_EQ(area.items["whiskerhouse"], *c.copy);
      EXPECT_EQ(log.size(), 1u);
    } else {
      EXPECT_TRUE(log.empty()) << log[0];
    }
    // The count goes on from the text taken, so the next start tells this write newest.
    ASSERT_TRUE(store.write({{"room", Value(2)}}));
    web::LocalStore again = open();
    FakeCopy stale;
    // The second start sees the copy as it was before the write. If copy 7 was taken, the write
    // above is number 8 and the area wins; a count begun again at 1 would lose to the stale copy,
    // and room would be gone.
    stale.held = c.copy;
    again.keepSecondCopy(stale);
    EXPECT_EQ(again.load(), (rt::ValueMap{{"coin", Value(c.coin)}, {"room", Value(2)}}));
  }
}

}  // namespace
