#include "web/local_store.h"

#include <cmath>
#include <utility>

namespace web {

LocalStore::LocalStore(TextArea& area, std::string key, Log log, Now now)
    : area_(area), key_(std::move(key)), log_(std::move(log)), now_(std::move(now)) {}

std::string LocalStore::encode(const rt::ValueMap& values) {
  std::string out = kFormatLine;
  out += '\n';
  for (const auto& [key, value] : values) {
    if (value.isUnset()) continue;
    out += rt::formatValue(rt::Value(key));
    out += '\t';
    out += rt::formatValue(value);
    out += '\n';
  }
  return out;
}

bool LocalStore::decode(const std::string& text, rt::ValueMap& out, int& skipped) {
  skipped = 0;
  size_t start = text.find('\n');
  if (text.compare(0, start, kFormatLine) != 0) return false;
  while (start != std::string::npos && start + 1 < text.size()) {
    size_t end = text.find('\n', start + 1);
    std::string_view line(text.data() + start + 1,
                          (end == std::string::npos ? text.size() : end) - start - 1);
    start = end;
    if (line.empty()) continue;
    size_t tab = line.find('\t');
    rt::ParseResult key = rt::parseValue(line.substr(0, tab));
    rt::ParseResult value =
        tab == std::string_view::npos ? rt::ParseResult{} : rt::parseValue(line.substr(tab + 1));
    const std::string* name = key.value ? key.value->get<std::string>() : nullptr;
    if (!name || name->empty() || !value.value || value.value->isUnset()) {
      ++skipped;
      continue;
    }
    out[*name] = std::move(*value.value);
  }
  return true;
}

std::string LocalStore::keepCopy(const std::string& text, const std::string& what) {
  const std::string base = key_ + "." + what + "-" + std::to_string(std::llround(now_()));
  std::string target = base;
  for (int n = 1; area_.get(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  return area_.set(target, text) ? target : std::string();
}

void LocalStore::keepAside(const std::string& text, const std::string& why) {
  std::string target = keepCopy(text, "broken");
  if (!target.empty()) {
    keptAside_ = target;
    log_("the save " + why + ": kept as " + target + ", a new save begins");
  } else {
    log_("the save " + why +
         " and could not be kept aside: it is left as it is and play is not saved");
  }
}

std::string LocalStore::replaceAll(const rt::ValueMap& values, std::string& error) {
  std::string kept;
  if (std::optional<std::string> text = area_.get(key_)) {
    kept = keepCopy(*text, "before-import");
    if (kept.empty()) {
      error = "The house was not replaced: the browser would not keep a copy of it first.";
      return {};
    }
  }
  rt::ValueMap next;
  for (const auto& [key, value] : values)
    if (!value.isUnset()) next.emplace(key, value);
  if (!area_.set(key_, encode(next))) {
    error = "The house was not replaced: the browser would not store the new one.";
    return {};
  }
  values_ = std::move(next);
  loaded_ = true;
  broken_ = false;  // whatever was there is kept under `kept`
  return kept;
}

rt::ValueMap LocalStore::load() {
  loaded_ = true;
  values_.clear();
  std::optional<std::string> text = area_.get(key_);
  if (!text) return values_;
  int skipped = 0;
  if (!decode(*text, values_, skipped)) {
    values_.clear();
    keepAside(*text, "is not a save of this game");
    if (keptAside_.empty()) broken_ = true;
  } else if (skipped > 0) {
    keepAside(*text, "has " + std::to_string(skipped) + " value" + (skipped > 1 ? "s" : "") +
                         " that do not read back");
    if (keptAside_.empty()) broken_ = true;
  }
  return values_;
}

bool LocalStore::write(const rt::ValueMap& changes) {
  if (!loaded_) load();
  // A text that could not be kept aside is never written over.
  if (broken_) return false;
  rt::ValueMap next = values_;
  for (const auto& [key, value] : changes) {
    if (value.isUnset())
      next.erase(key);
    else
      next[key] = value;
  }
  if (!area_.set(key_, encode(next))) return false;
  values_ = std::move(next);
  return true;
}

}  // namespace web
