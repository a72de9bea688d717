/*
 * Records a store's flushes as text lines through two observer callbacks, reads them back after
 * the process has died, and replays them against a known state. An F line goes out before the
 * commit and a W or X line after it, and the reader gives each outcome to the entry just before
 * it. The check adds the written entries to a copy of the base state and compares the result with
 * what the save holds, trying an open last entry both ways.
 */
#include "journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace reliability {

JournalWriter::JournalWriter(const std::string& path) {
  // Opening for append keeps the lines of an earlier run, so a caller that wants one run per
  // journal removes the file first, as the campaign does.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) throw std::runtime_error("journal " + path + ": " + std::strerror(errno));
}

JournalWriter::~JournalWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void JournalWriter::watch(rt::SaveStore& store) {
  // Both callbacks hold this, so the writer must outlive the store's last flush. killChild
  // declares the writer before the session, which is therefore destroyed first.
  store.setFlushObserver(
      {[this](const rt::ValueMap& c) { before(c); }, [this](bool written) { after(written); }});
}

void JournalWriter::put(const std::string& line, bool sync) {
  size_t done = 0;
  while (done < line.size()) {
    // One write may take only part of the line, so the loop goes on from done. A signal is
    // retried; a result of 0 counts as a failure, since it would otherwise loop without progress.
    ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(std::string("journal write: ") + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
  if (sync && ::fsync(fd_) != 0)
    throw std::runtime_error(std::string("journal fsync: ") + std::strerror(errno));
}

void JournalWriter::before(const rt::ValueMap& changes) {
  // Keys are the game's plain names and the text form escapes tabs and line breaks, so a tab
  // and a newline frame an entry unambiguously.
  std::string line = "F";
  for (const auto& [key, value] : changes) {
    // A tab inside a key would shift each later field when readJournal splits the line.
    if (key.find_first_of("\t\n") != std::string::npos)
      throw std::runtime_error("journal: key with a tab or line break");
    line += "\t" + key + "\t" + rt::formatValue(value);
  }
  put(line + "\n", true);
}

// Not synced: a killed process's written bytes survive it; only the entry itself must be on
// disk before the commit starts.
void JournalWriter::after(bool written) {
  put(written ? "W\n" : "X\n", false);
}

std::vector<JournalEntry> readJournal(const std::string& path) {
  // A missing file reads as empty text and gives no entries, which is right for a child killed
  // before it made its journal.
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<JournalEntry> out;
  size_t at = 0;
  while (at < all.size()) {
    size_t nl = all.find('\n', at);
    if (nl == std::string::npos) break;  // cut short by the kill
    std::string line = all.substr(at, nl - at);
    at = nl + 1;
    if (line == "W" || line == "X") {
      if (out.empty() || out.back().outcome != JournalEntry::Outcome::Unknown)
        throw std::runtime_error("journal: an outcome with no flush before it");
      out.back().outcome =
          line == "W" ? JournalEntry::Outcome::Written : JournalEntry::Outcome::Failed;
      continue;
    }
    if (line.empty() || line[0] != 'F') throw std::runtime_error("journal: bad line " + line);
    JournalEntry e;
    // p stands on the tab before a key. For F, tab, a, tab, X, tab, b, tab, Y the first turn has
    // k=2, t=3, v=4 and end=5, and p moves to 5, the tab before b. A line of F alone gives an
    // entry without changes.
    size_t p = 1;
    while (p < line.size()) {
      size_t k = p + 1, t = line.find('\t', k);
      if (t == std::string::npos) throw std::runtime_error("journal: bad entry " + line);
      size_t v = t + 1, end = line.find('\t', v);
      if (end == std::string::npos) end = line.size();
      rt::ParseResult r = rt::parseValue(std::string_view(line).substr(v, end - v));
      if (!r.value) throw std::runtime_error("journal: bad value in " + line);
      e.changes.insert_or_assign(line.substr(k, t - k), *r.value);
      p = end;
    }
    out.push_back(std::move(e));
  }
  return out;
}

void applyChanges(rt::ValueMap& base, const rt::ValueMap& changes) {
  for (const auto& [key, value] : changes) {
    if (value.isUnset())
      base.erase(key);
    else
      base.insert_or_assign(key, value);
  }
}

std::string firstDifference(const rt::ValueMap& want, const rt::ValueMap& found) {
  auto text = [](const rt::ValueMap& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? std::string("unset") : rt::formatValue(it->second);
  };
  // Keys of both maps are gathered, so one that only the save holds is found too. A shared key is
  // compared twice, which changes nothing.
  std::vector<std::string> keys;
  for (const auto& kv : want) keys.push_back(kv.first);
  for (const auto& kv : found) keys.push_back(kv.first);
  for (const auto& k : keys) {
    std::string w = text(want, k), f = text(found, k);
    if (w != f) return k + " holds " + f + ", expected " + w;
  }
  return "";
}

JournalCheck checkAgainstJournal(const rt::ValueMap& base, const std::vector<JournalEntry>& entries,
                                 const rt::ValueMap& found) {
  JournalCheck c;
  rt::ValueMap state = base;
  for (size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& e = entries[i];
    // A dying process leaves at most its last flush open, so an earlier one without an outcome
    // makes the journal unusable and the check stops with ok false.
    if (e.outcome == JournalEntry::Outcome::Unknown && i + 1 != entries.size()) {
      c.fault = "journal: a flush with no outcome before the last";
      return c;
    }
    if (e.outcome == JournalEntry::Outcome::Written) applyChanges(state, e.changes);
  }
  c.lastInFlight = !entries.empty() && entries.back().outcome == JournalEntry::Outcome::Unknown;
  // The state without the open flush is tried first. If that flush wrote values the save already
  // had, this matches and lastApplied stays false.
  std::string without = firstDifference(state, found);
  if (without.empty()) {
    c.ok = true;
    return c;
  }
  if (c.lastInFlight) {
    applyChanges(state, entries.back().changes);
    std::string with = firstDifference(state, found);
    if (with.empty()) {
      c.ok = c.lastApplied = true;
      return c;
    }
    c.fault = "matches neither side of the last flush: without it " + without + "; with it " + with;
    return c;
  }
  c.fault = without;
  return c;
}

}  // namespace reliability
