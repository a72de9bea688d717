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

void SaveStore::set(std::string_view key, Value v) {
  auto it = values_.find(key);
  if (v.isUnset()) {
    if (it == values_.end()) return;
    values_.erase(it);
  } else if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(v));
  } else if (sameValue(it->second, v)) {
    return;
  } else {
    it->second = std::move(v);
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool SaveStore::flush() {
  if (dirty_.empty()) return true;
  bool ok = false;
  {
    // The dirty entries are lent to the scratch map for the write rather than copied: a
    // value can be a long list, and a flush of one key should cost one key.
    GiveBack giveBack{scratch_, values_};
    for (const auto& key : dirty_) {
      if (auto node = values_.extract(key)) {
        scratch_.insert(std::move(node));
      } else {
        scratch_.emplace(key, Value());  // removed since the last flush
      }
    }
    if (observer_.before) observer_.before(scratch_);
    ok = backend_.write(scratch_);
  }
  if (observer_.after) observer_.after(ok);
  if (ok) {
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
