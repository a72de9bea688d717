#include "runtime/save_store.h"

#include <cmath>

namespace rt {

namespace {

const Value kUnsetValue;

// Equal for the store's purpose: the sign of a zero counts, so -0.0 over 0.0 is still written.
bool sameValue(const Value& a, const Value& b) {
  if (!(a == b)) return false;
  const double* d = a.get<double>();
  return !d || std::signbit(*d) == std::signbit(*b.get<double>());
}

// Returns lent entries to their map when the write is over, however it ended. Unset
// placeholders (removed keys) are dropped.
struct GiveBack {
  ValueMap& lent;
  ValueMap& home;
  ~GiveBack() {
    while (!lent.empty()) {
      auto node = lent.extract(lent.begin());
      if (!node.mapped().isUnset()) home.insert(std::move(node));
    }
  }
};

}  // namespace

bool MemoryBackend::write(const ValueMap& changes) {
  ++writes_;
  if (failing_) return false;
  for (const auto& [key, value] : changes) {
    if (value.isUnset()) {
      durable_.erase(key);
    } else {
      durable_.insert_or_assign(key, value);
    }
  }
  return true;
}

SaveStore::SaveStore(std::string appId, StoreBackend& backend)
    : appId_(std::move(appId)), backend_(backend), values_(backend.load()) {
  std::erase_if(values_, [](const auto& kv) { return kv.second.isUnset(); });
}

const Value& SaveStore::get(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? kUnsetValue : it->second;
}

uint32_t SaveStore::slotOf(std::string_view name) {
  auto it = slotIndex_.find(name);
  if (it != slotIndex_.end()) return it->second;
  Slot s;
  s.name = std::string(name);
  if (auto v = values_.find(name); v != values_.end()) s.value = &v->second;
  const auto index = static_cast<uint32_t>(slots_.size());
  slots_.push_back(std::move(s));
  slotIndex_.emplace(std::string(name), index);
  return index;
}

SaveStore::Key SaveStore::key(std::string_view name) {
  return Key(slotOf(name));
}

const Value& SaveStore::get(Key key) const {
  if (key.index_ >= slots_.size()) return kUnsetValue;
  const Value* v = slots_[key.index_].value;
  return v ? *v : kUnsetValue;
}

void SaveStore::set(std::string_view key, Value v) {
  // A key that is not there and stays so needs no slot.
  if (v.isUnset() && !slotIndex_.count(key) && !values_.count(key)) return;
  set(Key(slotOf(key)), std::move(v));
}

void SaveStore::set(Key key, Value v) {
  if (key.index_ >= slots_.size()) return;
  Slot& s = slots_[key.index_];
  if (v.isUnset()) {
    if (!s.value) return;
    values_.erase(s.name);
    s.value = nullptr;
  } else if (!s.value) {
    s.value = &values_.emplace(s.name, std::move(v)).first->second;
  } else if (sameValue(*s.value, v)) {
    return;
  } else {
    *s.value = std::move(v);
  }
  if (!s.dirty) {
    s.dirty = true;
    dirty_.push_back(key.index_);
  }
}

bool SaveStore::flush() {
  if (dirty_.empty()) return true;
  bool ok = false;
  {
    // The dirty entries are lent to the scratch map for the write rather than copied: a
    // value can be a long list, and a flush of one key should cost one key.
    GiveBack giveBack{scratch_, values_};
    // A lent node is the same node when it comes back, so the slots' values stay good.
    for (uint32_t index : dirty_) {
      const Slot& s = slots_[index];
      if (s.value) {
        scratch_.insert(values_.extract(s.name));
      } else {
        scratch_.emplace(s.name, Value());  // removed since the last flush
      }
    }
    if (observer_.before) observer_.before(scratch_);
    ok = backend_.write(scratch_);
  }
  if (observer_.after) observer_.after(ok);
  if (ok) {
    for (uint32_t index : dirty_) slots_[index].dirty = false;
    dirty_.clear();
    failing_ = false;
    return true;
  }
  if (!failing_ && onFailure_) {
    onFailure_("save store " + appId_ + ": could not write " + std::to_string(dirty_.size()) +
               " changed keys; keeping them for the next flush");
  }
  failing_ = true;
  return false;
}

}  // namespace rt
