// The save store over the memory backend: what reads see, what a flush hands the backend,
// and how failures keep changes pending.
#include "runtime/save_store.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rt {
namespace {

// Keeps every change set it was handed.
class RecordingBackend : public MemoryBackend {
 public:
  bool write(const ValueMap& changes) override {
    calls.push_back(changes);
    return MemoryBackend::write(changes);
  }
  std::vector<ValueMap> calls;
};

class SaveStoreTest : public testing::Test {
 protected:
  SaveStoreTest() {
    backend.write({{"coins", Value(10)}, {"name", Value("Tama")}, {"seen", Value(true)}});
    backend.calls.clear();
  }
  RecordingBackend backend;
};

TEST_F(SaveStoreTest, ReadsWhatTheBackendHeld) {
  SaveStore store("app", backend);
  EXPECT_EQ(store.appId(), "app");
  EXPECT_EQ(store.getInt("coins"), 10);
  EXPECT_EQ(store.getText("name"), "Tama");
  EXPECT_TRUE(store.getBool("seen"));
  EXPECT_EQ(store.values().size(), 3u);
  EXPECT_FALSE(store.hasPendingChanges());
  EXPECT_TRUE(backend.calls.empty());
}

TEST_F(SaveStoreTest, AbsentKeyReadsAsUnset) {
  SaveStore store("app", backend);
  EXPECT_TRUE(store.get("missing").isUnset());
  EXPECT_EQ(store.getInt("missing"), 0);
  EXPECT_TRUE(std::isnan(store.getDouble("missing")));
  EXPECT_FALSE(store.getBool("missing"));
  EXPECT_EQ(store.getText("missing"), "");
  EXPECT_FALSE(store.getNamedCountList("missing"));
  EXPECT_FALSE(store.getIntList("missing"));
  // A key of another kind reads the way unset does through a mismatched reader.
  EXPECT_FALSE(store.getIntList("coins"));
  EXPECT_EQ(store.getInt("name"), 0);
}

TEST_F(SaveStoreTest, FlushWritesOnlyChangedKeysInOneWrite) {
  SaveStore store("app", backend);
  store.set("coins", Value(11));
  store.set("coins", Value(12));
  store.set("name", Value("Tama"));  // same as before: nothing to write
  store.set("list", Value(IntList{1, 2}));
  EXPECT_EQ(store.getInt("coins"), 12);  // reads see the change before any flush
  ASSERT_TRUE(store.flush());
  ASSERT_EQ(backend.calls.size(), 1u);
  EXPECT_EQ(backend.calls[0], (ValueMap{{"coins", Value(12)}, {"list", Value(IntList{1, 2})}}));
  EXPECT_FALSE(store.hasPendingChanges());
  EXPECT_EQ(backend.durable().at("coins"), Value(12));
  // The values lent to the write are back in the store.
  EXPECT_EQ(store.getIntList("list"), (IntList{1, 2}));
  EXPECT_EQ(store.values().size(), 4u);

  ASSERT_TRUE(store.flush());  // nothing pending: the backend is not touched
  store.set("coins", Value(12));
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(backend.calls.size(), 1u);
}

TEST_F(SaveStoreTest, SignOfZeroCountsAsAChange) {
  backend.write({{"x", Value(0.0)}});
  backend.calls.clear();
  SaveStore store("app", backend);
  store.set("x", Value(-0.0));
  ASSERT_TRUE(store.flush());
  ASSERT_EQ(backend.calls.size(), 1u);
  EXPECT_TRUE(std::signbit(backend.durable().at("x").asDouble()));
}

TEST_F(SaveStoreTest, SettingUnsetRemovesTheKey) {
  SaveStore store("app", backend);
  store.set("coins", Value());
  store.set("never-there", Value());
  EXPECT_TRUE(store.get("coins").isUnset());
  ASSERT_TRUE(store.flush());
  ASSERT_EQ(backend.calls.size(), 1u);
  EXPECT_EQ(backend.calls[0], (ValueMap{{"coins", Value()}}));
  EXPECT_EQ(backend.durable().count("coins"), 0u);
  EXPECT_EQ(store.values().count("coins"), 0u);
}

TEST_F(SaveStoreTest, FailedFlushKeepsEverythingPendingAndReportsOncePerRun) {
  SaveStore store("app", backend);
  std::vector<std::string> reports;
  store.setFailureReporter([&](const std::string& line) { reports.push_back(line); });
  IntList big(1000, 5);

  backend.setFailing(true);
  store.set("coins", Value(20));
  store.set("list", Value(big));
  EXPECT_FALSE(store.writesRefused());
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(store.writesRefused()) << "the player is told their play is not kept";
  store.set("name", Value("Mike"));
  store.set("coins", Value(21));
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(store.hasPendingChanges());
  EXPECT_EQ(reports.size(), 1u);
  // Play goes on in memory.
  EXPECT_EQ(store.getInt("coins"), 21);
  EXPECT_EQ(store.getIntList("list"), big);
  EXPECT_EQ(backend.durable().at("coins"), Value(10));

  backend.setFailing(false);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(backend.calls.back(),
            (ValueMap{{"coins", Value(21)}, {"list", Value(big)}, {"name", Value("Mike")}}));
  EXPECT_EQ(backend.durable().at("name"), Value("Mike"));
  EXPECT_FALSE(store.hasPendingChanges());
  EXPECT_FALSE(store.writesRefused()) << "until the first flush that succeeds";

  backend.setFailing(true);  // a new run of failures is reported again
  store.set("coins", Value(22));
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("app"), std::string::npos) << reports[0];
}

// A Key reads and writes the same value as its name does, through every way the value
// changes: set by name or by key, removed, lent to a flush that failed and to one that wrote.
TEST_F(SaveStoreTest, AKeyAndItsNameAreOneValueThroughEveryChange) {
  SaveStore store("app", backend);
  SaveStore::Key coins = store.key("coins");
  SaveStore::Key later = store.key("later");  // not there yet
  EXPECT_EQ(store.getInt(coins), 10);
  EXPECT_TRUE(store.get(later).isUnset());
  EXPECT_FALSE(store.hasPendingChanges()) << "making a key changes nothing";

  store.set("later", Value(1.5));
  EXPECT_DOUBLE_EQ(store.getDouble(later), 1.5);
  store.set(coins, Value(11));
  store.set(coins, Value(11));  // the same value: nothing more to write
  EXPECT_EQ(store.getInt("coins"), 11);
  store.set(store.key("seen"), Value());  // removed through a key made just now
  EXPECT_TRUE(store.get("seen").isUnset());

  backend.setFailing(true);
  EXPECT_FALSE(store.flush());
  store.set(coins, Value(12));
  EXPECT_EQ(store.getInt(coins), 12) << "the value came back from the failed write";
  backend.setFailing(false);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(backend.calls.back(),
            (ValueMap{{"coins", Value(12)}, {"later", Value(1.5)}, {"seen", Value()}}));
  EXPECT_FALSE(store.hasPendingChanges());

  store.set("coins", Value());  // removed by name, set again by key
  EXPECT_TRUE(store.get(coins).isUnset());
  store.set(coins, Value(13));
  EXPECT_EQ(store.getInt("coins"), 13);
  EXPECT_EQ(store.getInt32(store.key("coins")), 13) << "one key, however often it is asked for";
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(backend.calls.back(), (ValueMap{{"coins", Value(13)}}));
  EXPECT_EQ(store.values(), backend.durable());

  SaveStore::Key none;  // no key at all reads unset and writes nothing
  store.set(none, Value(1));
  EXPECT_TRUE(store.get(none).isUnset());
  EXPECT_FALSE(store.hasPendingChanges());
}

// A backend's message for the player (a save restored from a backup) is handed out once.
TEST_F(SaveStoreTest, TheBackendsNoticeIsTakenOnce) {
  struct Silent : StoreBackend {
    ValueMap load() override { return {}; }
    bool write(const ValueMap&) override { return true; }
  } silent;
  EXPECT_EQ(SaveStore("app", silent).takeNotice(), "") << "a backend with nothing to say";
  backend.setNotice("restored");
  SaveStore store("app", backend);
  EXPECT_EQ(store.takeNotice(), "restored");
  EXPECT_EQ(store.takeNotice(), "");
}

}  // namespace
}  // namespace rt
