/*
 * Writes a map of save values as a line-based text and reads such a text back, refusing it with a
 * sentence for the player at the first fault. Both directions share the kinds table and
 * isPlainKeyName, so a key or kind the writer accepts is one the reader knows. The reader strips
 * what an editor may have added, checks the title line, then takes key lines until the end line,
 * whose count must match. On a refusal the values gathered so far are thrown away.
 */
#include "runtime/save_text.h"

#include <charconv>
#include <set>
#include <vector>

namespace rt {

namespace {

// One row ties a value kind to its word in the file and to the phrase used when a value does not
// fit. Changing a name here makes existing texts with the old word unreadable.
struct KindName {
  ValueKind kind;
  const char* name;
  const char* what;  // for the player
};
const KindName kKinds[] = {
    {ValueKind::Int, "integer", "a whole number"},
    {ValueKind::Double, "double", "a number"},
    {ValueKind::Bool, "boolean", "true or false"},
    {ValueKind::Text, "text", "a text in quotes"},
    {ValueKind::NamedCountList, "snack-list", "a list of snacks"},  // as saves have it
    {ValueKind::IntList, "integer-list", "a list of whole numbers"},
};

// Null for a kind without a row above, which formatSaveText turns into a refusal rather than
// writing a line the reader could not take.
const char* kindName(ValueKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.name;
  return nullptr;
}

const KindName* kindNamed(std::string_view name) {
  for (const auto& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t';
}

// The next word of `line` from `at`, and `at` moved past it and the spaces after it.
std::string_view word(std::string_view line, size_t& at) {
  size_t start = at;
  while (at < line.size() && !isSpace(line[at])) ++at;
  std::string_view w = line.substr(start, at - start);
  while (at < line.size() && isSpace(line[at])) ++at;
  return w;
}

// A key or a piece of a damaged file, short and on one line, to quote in a message.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  // The cast keeps bytes of 0x80 and up, as in UTF-8, from comparing as negative and turning into
  // '?'.
  for (char c : s.substr(0, 40)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (s.size() > 40) out += "...";
  return out + "\"";
}

// Reads a whole non-negative number of at most nine characters, so the result cannot overflow. The
// end pointer check refuses leftovers: "12x" stops at the x and fails, as does "1 " with its
// space.
bool readCount(std::string_view s, long long& out) {
  if (s.empty() || s.size() > 9) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
}

// The views point into `text`, which must outlive them. A final line break starts no further line:
// "a\nb\n" gives two lines, while "a\n\nb" gives three, the middle one empty.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t start = 0; start < text.size();) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == text.npos ? text.npos : nl - start);
    // A file that passed through an editor that ends lines with CR LF reads the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == text.npos) break;
    start = nl + 1;
  }
  return out;
}

const char* kNotASave = "This file is not a Whisker House save.";

}  // namespace

bool isPlainKeyName(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  if (!((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) return false;
  for (char c : key) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

SaveText formatSaveText(const ValueMap& values) {
  SaveText out;
  std::string& t = out.text;
  t = std::string(kSaveTextTitle) + " " + std::to_string(kSaveTextVersion) + "\n";
  size_t keys = 0;
  for (const auto& [key, value] : values) {
    if (value.isUnset()) continue;
    const char* kind = kindName(value.kind());
    if (!isPlainKeyName(key) || !kind) {
      return {{},
              "The save holds a key that cannot be written to a save file: " + quoted(key) + "."};
    }
    t += key;
    t += ' ';
    t += kind;
    t += ' ';
    t += formatValue(value);
    t += '\n';
    ++keys;
  }
  // Counts the lines written, not values.size(), since unset values were skipped.
  t += "end " + std::to_string(keys) + "\n";
  return out;
}

SaveTextValues parseSaveText(std::string_view text) {
  auto refuse = [](std::string why) { return SaveTextValues{std::nullopt, std::move(why)}; };
  if (text.size() > kMaxSaveTextBytes)
    return refuse("This file is too large to be a Whisker House save.");
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // an editor's byte order mark
  std::vector<std::string_view> all = lines(text);
  if (all.empty()) return refuse(kNotASave);

  const std::string title = std::string(kSaveTextTitle) + " ";
  std::string_view head = all[0];
  long long version = 0;
  if (!head.starts_with(title) || !readCount(head.substr(title.size()), version) || version < 1)
    return refuse(kNotASave);
  if (version > kSaveTextVersion) {
    return refuse("This save was made by a newer Whisker House (save format " +
                  std::to_string(version) + "); this one reads format " +
                  std::to_string(kSaveTextVersion) + ".");
  }

  ValueMap values;
  bool ended = false;
  // Starts past the title line; n + 1 gives the line number as an editor counts it.
  for (size_t n = 1; n < all.size(); ++n) {
    std::string_view line = all[n];
    const std::string where = "Line " + std::to_string(n + 1) + " of the save ";
    if (ended) {
      if (line.find_first_not_of(" \t") == line.npos) continue;
      return refuse(where + "comes after its end line.");
    }
    size_t at = 0;
    std::string_view key = word(line, at);
    std::string_view second = word(line, at);
    // The remainder is kept whole, so spaces inside a value survive.
    std::string_view rest = line.substr(at);
    // `end` is also a valid key name: "end 2" closes the save, while "end integer 2" has a third
    // word and is read as a key.
    if (key == "end" && rest.empty()) {
      long long count = 0;
      if (!readCount(second, count)) return refuse(where + "is an end line without its count.");
      // Repeated keys are refused below, so the map's size is the number of key lines read.
      if (static_cast<size_t>(count) != values.size()) {
        return refuse("The save is incomplete: its end line counts " + std::to_string(count) +
                      " keys, but it holds " + std::to_string(values.size()) + ".");
      }
      ended = true;
      continue;
    }
    if (line.empty()) return refuse(where + "is empty.");
    if (!isPlainKeyName(key))
      return refuse(where + "does not start with a key: " + quoted(key) + ".");
    if (values.count(key)) return refuse(where + "gives the key " + quoted(key) + " again.");
    const KindName* kind = kindNamed(second);
    if (!kind) {
      return refuse(where + "gives " + quoted(key) +
                    " a kind this game does not know: " + quoted(second) + ".");
    }
    if (rest.empty()) return refuse(where + "gives " + quoted(key) + " no value.");
    ParseResult parsed = parseValue(rest);
    bool fits = parsed.value && parsed.value->kind() == kind->kind;
    // An empty list has no element kind: it is as much a snack list as a list of integers.
    if (parsed.value && kind->kind == ValueKind::NamedCountList &&
        parsed.value->kind() == ValueKind::IntList && parsed.value->asIntList()->empty())
      fits = true;
    if (!fits) {
      return refuse(where + "gives " + quoted(key) + " a value that is not " + kind->what + ": " +
                    quoted(rest) + ".");
    }
    values.emplace(std::string(key), std::move(*parsed.value));
  }
  if (!ended) return refuse("The save is incomplete: its end line is missing.");
  return {std::move(values), {}};
}

}  // namespace rt
