// The save store: every persistent value of the game, one store per application id.
//
// Reads and writes touch only memory. flush() hands every key changed since the last
// successful flush to the backend in one atomic step. A backend that fails keeps nothing
// half-written; the store keeps the changes pending and the next flush writes them all.
//
// Code that reads a key every tick asks the store once for a Key and reads and writes
// through it: a read through a Key neither hashes nor compares the key's name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace rt {

using ValueMap = std::map<std::string, Value, std::less<>>;

// Where a store's values live between runs.
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  // Everything durable so far.
  virtual ValueMap load() = 0;
  // Makes all of `changes` durable together, or none of them; false on failure. An unset
  // value removes its key.
  virtual bool write(const ValueMap& changes) = 0;
  // A message for the player about the save itself (e.g. that it was restored from a
  // backup), handed out once: empty when there is none or it was already taken.
  virtual std::string takeNotice() { return {}; }
};

// Keeps its "durable" values in memory: enough for tests, and a restart of the headless
// game that loses exactly what was never flushed.
class MemoryBackend : public StoreBackend {
 public:
  ValueMap load() override { return durable_; }
  bool write(const ValueMap& changes) override;

  void setFailing(bool failing) { failing_ = failing; }
  // A message to hand out once, as a disk backend does after restoring the save.
  void setNotice(std::string notice) { notice_ = std::move(notice); }
  std::string takeNotice() override { return std::exchange(notice_, {}); }
  const ValueMap& durable() const { return durable_; }
  int writes() const { return writes_; }

 private:
  ValueMap durable_;
  bool failing_ = false;
  int writes_ = 0;
  std::string notice_;
};

class SaveStore {
 public:
  // One key of this store, found by name once. It stays good as long as the store lives,
  // whatever is set or flushed; it belongs to the store that made it.
  class Key {
   public:
    Key() = default;  // no key: reads unset, writes nothing

   private:
    friend class SaveStore;
    explicit Key(uint32_t index) : index_(index) {}
    uint32_t index_ = UINT32_MAX;
  };

  explicit SaveStore(std::string appId, StoreBackend& backend);
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  const std::string& appId() const { return appId_; }

  const Value& get(std::string_view key) const;
  int64_t getInt(std::string_view key) const { return get(key).asInt(); }      // times: whole
  int32_t getInt32(std::string_view key) const { return get(key).asInt32(); }  // counts, levels
  double getDouble(std::string_view key) const { return get(key).asDouble(); }
  bool getBool(std::string_view key) const { return get(key).asBool(); }
  std::string getText(std::string_view key) const { return get(key).asText(); }
  std::optional<NamedCountList> getNamedCountList(std::string_view key) const {
    return get(key).asNamedCountList();
  }
  std::optional<IntList> getIntList(std::string_view key) const { return get(key).asIntList(); }

  // The same through a Key.
  Key key(std::string_view name);
  const Value& get(Key key) const;
  int64_t getInt(Key key) const { return get(key).asInt(); }
  int32_t getInt32(Key key) const { return get(key).asInt32(); }
  double getDouble(Key key) const { return get(key).asDouble(); }
  bool getBool(Key key) const { return get(key).asBool(); }

  // Setting a key to unset removes it.
  void set(std::string_view key, Value v);
  void set(Key key, Value v);

  // Makes every change since the last successful flush durable in one step. Returns false
  // when the backend failed; the changes stay pending for the next flush.
  bool flush();

  // The backend's one-time message for the player; empty when there is none.
  std::string takeNotice() { return backend_.takeNotice(); }

  bool hasPendingChanges() const { return !dirty_.empty(); }
  // True from a failed flush until one succeeds: what the player plays now is not kept. A
  // backend that could not open fails the first flush, which the start makes at once.
  bool writesRefused() const { return failing_; }
  const ValueMap& values() const { return values_; }

  // Called after a failed flush (once per run of failures), for the log.
  void setFailureReporter(std::function<void(const std::string&)> f) { onFailure_ = std::move(f); }

  // Told of every flush that writes: `before` gets the changes (an unset value removes its
  // key) just before the backend takes them, `after` whether it did. For tools that keep a
  // journal of what was flushed (the kill campaign); the game sets none.
  struct FlushObserver {
    std::function<void(const ValueMap& changes)> before;
    std::function<void(bool written)> after;
  };
  void setFlushObserver(FlushObserver o) { observer_ = std::move(o); }

 private:
  // A key asked for by a Key or written since the store opened: its entry in values_ (the
  // map's nodes stay put, through a flush too) and whether it waits for the next flush.
  struct Slot {
    std::string name;
    Value* value = nullptr;  // null while unset
    bool dirty = false;
  };
  uint32_t slotOf(std::string_view name);

  std::string appId_;
  StoreBackend& backend_;
  ValueMap values_;
  std::vector<Slot> slots_;
  std::map<std::string, uint32_t, std::less<>> slotIndex_;
  std::vector<uint32_t> dirty_;  // slots changed since the last successful flush
  ValueMap scratch_;             // reused by flush so a flush of one key allocates little
  bool failing_ = false;
  std::function<void(const std::string&)> onFailure_;
  FlushObserver observer_;
};

}  // namespace rt
