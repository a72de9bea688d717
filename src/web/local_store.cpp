/*
 * Turns the game's values into one text and back, and keeps that text under one key of the area.
 * load() lets chooseText() pick between the area's text and the second copy's, then decodes the
 * pick into values_. write() lays its changes over values_ and hands the whole map to store(), as
 * replaceAll() does with a new house. The count read at load goes up by one with each stored text,
 * which is what chooseText() compares at the next start. While broken_ is set, write() refuses.
 */
#include "web/local_store.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace web {

LocalStore::LocalStore(TextArea& area, std::string key, Log log, Now now)
    : area_(area), key_(std::move(key)), log_(std::move(log)), now_(std::move(now)) {}

namespace {

constexpr std::string_view kWrittenMark = "written ";

}  // namespace

// With no values and a count of 3 the text is the format line, then "written 3", each ended by a
// line break.
std::string LocalStore::encode(const rt::ValueMap& values, uint64_t written) {
  std::string out = kFormatLine;
  out += '\n';
  out += kWrittenMark;
  out += std::to_string(written);
  out += '\n';
  for (const auto& [key, value] : values) {
    // decode() counts an unset value as a line that did not read back, so writing one would make
    // the next load() keep the text aside.
    if (value.isUnset()) continue;
    out += rt::formatValue(rt::Value(key));
    out += '\t';
    out += rt::formatValue(value);
    out += '\n';
  }
  return out;
}

// Entries are added to `out` without clearing it, so callers pass an empty map. When the first
// line does not match, `out` is untouched.
bool LocalStore::decode(const std::string& text, rt::ValueMap& out, int& skipped,
                        uint64_t* written) {
  skipped = 0;
  if (written) *written = 0;
  // `start` stays on the line break before the next line to read; npos means no line follows. A
  // text of the format line alone is therefore a valid, empty save.
  size_t start = text.find('\n');
  if (text.compare(0, start, kFormatLine) != 0) return false;
  // The count of writes, on the line after the format's; an earlier build's text has none.
  if (start != std::string::npos &&
      text.compare(start + 1, kWrittenMark.size(), kWrittenMark) == 0) {
    size_t end = text.find('\n', start + 1);
    // The format line is 19 characters, so `start` is 19; with "written 12" the next break is at
    // 30, and 30 - 19 - 1 - 8 leaves the 2 digits.
    std::string_view digits(
        text.data() + start + 1 + kWrittenMark.size(),
        (end == std::string::npos ? text.size() : end) - start - 1 - kWrittenMark.size());
    uint64_t n = 0;
    auto [at, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The digits must fill the line: "12x", nothing at all or a number too big for 64 bits counts
    // as skipped, and the count stays 0.
    if (err == std::errc() && at == digits.data() + digits.size() && !digits.empty()) {
      if (written) *written = n;
    } else {
      ++skipped;
    }
    start = end;
  }
  while (start != std::string::npos && start + 1 < text.size()) {
    size_t end = text.find('\n', start + 1);
    std::string_view line(text.data() + start + 1,
                          (end == std::string::npos ? text.size() : end) - start - 1);
    // Moved on before the checks below, so that a `continue` cannot read the same line again.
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
    // When a key appears twice, the later line wins.
    out[*name] = std::move(*value.value);
  }
  return true;
}

std::string LocalStore::keepCopy(const std::string& text, const std::string& what) {
  const std::string base = key_ + "." + what + "-" + std::to_string(std::llround(now_()));
  std::string target = base;
  // Two copies in one millisecond would share a name: with the base and "-1" taken, the text goes
  // under "-2".
  for (int n = 1; area_.get(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  return area_.set(target, text) ? target : std::string();
}

// On false, load() and chooseText() set broken_, so that write() leaves the only remaining text
// alone.
bool LocalStore::keepAside(const std::string& text, const std::string& why,
                           const std::string& then) {
  std::string target = keepCopy(text, "broken");
  if (!target.empty()) {
    keptAside_ = target;
    log_("the save " + why + ": kept as " + target + then);
    return true;
  }
  log_("the save " + why +
       " and could not be kept aside: it is left as it is and play is not saved");
  return false;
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
  // Unset values are dropped here so that values_ matches what encode() puts in the text.
  rt::ValueMap next;
  for (const auto& [key, value] : values)
    if (!value.isUnset()) next.emplace(key, value);
  if (!store(std::move(next))) {
    error = "The house was not replaced: the browser would not store the new one.";
    return {};
  }
  loaded_ = true;
  broken_ = false;  // whatever was there is kept under `kept`
  return kept;
}

// The count, values_ and the second copy change only after the area has taken the text. A refused
// write thus leaves memory as it was, and the next try uses the same number.
bool LocalStore::store(rt::ValueMap values) {
  std::string text = encode(values, written_count_ + 1);
  if (!area_.set(key_, text)) return false;
  ++written_count_;
  values_ = std::move(values);
  if (copy_) copy_->write(text);
  if (written_) written_(values_);
  return true;
}

std::optional<std::string> LocalStore::chooseText() {
  std::optional<std::string> local = area_.get(key_);
  std::optional<std::string> copy = copy_ ? copy_->text() : std::nullopt;
  if (!copy) return local;
  // Filled only because decode() needs a map; the choice rests on the counts.
  rt::ValueMap scratch;
  int copySkipped = 0, localSkipped = 0;
  uint64_t copyWritten = 0, localWritten = 0;
  if (!decode(*copy, scratch, copySkipped, &copyWritten)) return local;
  scratch.clear();
  // A copy at 7 beats an area text at 5. With both at 7, the copy wins only if it skipped fewer
  // lines, say 0 against 2; a full tie stays with the area.
  bool localReads = local && decode(*local, scratch, localSkipped, &localWritten);
  // The copy is taken only when it is newer, or as new and whole where the area's is not.
  if (localReads && (copyWritten < localWritten ||
                     (copyWritten == localWritten && (copySkipped >= localSkipped))))
    return local;
  std::string from = "its copy in IndexedDB (written " + std::to_string(copyWritten) + " times)";
  if (!local) {
    log_("local storage holds no save: the game goes on from " + from);
  } else if (!localReads) {
    if (!keepAside(*local, "in local storage is not a save of this game",
                   "; the game goes on from " + from)) {
      broken_ = true;  // never written over; play goes on from the copy, unsaved
      return copy;
    }
  } else {
    // The area's text must be kept under another key first, because the copy is written over it
    // below.
    std::string kept = keepCopy(*local, "older");
    if (kept.empty()) {
      log_("the save in local storage is older than " + from +
           " and could not be kept aside: it is left as it is and play is not saved");
      broken_ = true;
      return copy;
    }
    log_("the save in local storage (written " + std::to_string(localWritten) +
         " times) is older than " + from + ": kept as " + kept + ", the copy goes on");
  }
  // The area holds the house again at once; a refusal is mended by the next flush.
  area_.set(key_, *copy);
  return copy;
}

rt::ValueMap LocalStore::load() {
  loaded_ = true;
  // Cleared before chooseText(), which may set it again.
  broken_ = false;
  keptAside_.clear();
  values_.clear();
  written_count_ = 0;
  std::optional<std::string> text = chooseText();
  if (!text) return values_;
  bool leftAlone = broken_;
  int skipped = 0;
  if (!decode(*text, values_, skipped, &written_count_)) {
    values_.clear();
    if (!keepAside(*text, "is not a save of this game", ", a new save begins")) broken_ = true;
  } else if (skipped > 0) {
    bool kept = keepAside(*text,
                          "has " + std::to_string(skipped) + " value" + (skipped > 1 ? "s" : "") +
                              " that do" + (skipped > 1 ? "" : "es") + " not read back",
                          " whole; the game goes on with the values that do read back");
    if (!kept) broken_ = true;
  }
  broken_ = broken_ || leftAlone;
  return values_;
}

bool LocalStore::write(const rt::ValueMap& changes) {
  if (!loaded_) load();
  // A text that could not be kept aside is never written over.
  if (broken_) return false;
  // Changes go into a duplicate, so values_ still holds the stored state if store() fails.
  rt::ValueMap next = values_;
  for (const auto& [key, value] : changes) {
    if (value.isUnset())
      next.erase(key);
    else
      next[key] = value;
  }
  return store(std::move(next));
}

}  // namespace web
