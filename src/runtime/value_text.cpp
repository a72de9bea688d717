// The one text form of store values: what the script driver prints and the save file keeps.
#include "runtime/value.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>

namespace rt {

namespace {

void appendInt(std::string& out, int64_t v) {
  char buf[24];
  // The longest int64_t text, -9223372036854775808, is 20 characters, so 24 are enough and the
  // result needs no check. to_chars writes no terminator, hence the append up to r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The shortest text that reads back as exactly `d`. Standard libraries without floating-point
// to_chars (the browser build's) try printf's precisions up to the 17 digits that always do.
std::string_view shortest(double d, char (&buf)[32]) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // The returned view points into the caller's buf and is valid only as long as that is. The
  // longest shortest forms, such as -2.2250738585072014e-308, take 24 characters.
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string_view(buf, r.ptr - buf);
#else
  int n = 0;
  // 0.1 reads back already at 15 digits; 0.1 + 0.2 prints as 0.3 until 17 digits give
  // 0.30000000000000004.
  for (int precision = 15; precision <= 17; ++precision) {
    n = std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return std::string_view(buf, static_cast<size_t>(n));
#endif
}

// Reads a whole double from [first, last); false when it is not one or is out of range.
bool readDouble(const char* first, const char* last, double& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto r = std::from_chars(first, last, out);
  // from_chars also succeeds on a mere prefix, so the end pointer has to be checked as well.
  return r.ec == std::errc() && r.ptr == last;
#else
  std::string s(first, last);  // strtod needs the end marked
  char* end = nullptr;
  // strtod sets errno only on trouble and never clears it; a leftover ERANGE would reject a good
  // number.
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno != ERANGE && end == s.c_str() + s.size();
#endif
}

void appendDouble(std::string& out, double d) {
  // NaN and the infinities go first: their words hold neither '.' nor 'e' as "inf" shows, so the
  // suffix step below would make "inf.0", which the parser refuses.
  if (std::isnan(d)) {
    out += "nan";
    return;
  }
  if (std::isinf(d)) {
    out += d < 0 ? "-inf" : "inf";
    return;
  }
  char buf[32];
  std::string_view s = shortest(d, buf);
  out += s;
  // A whole double must not read back as an integer.
  if (s.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// The four escapes here must stay matched with those parseText accepts. Other bytes, a carriage
// return included, pass through raw in both directions.
void appendText(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  out += '"';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isLetter(char c) {
  return c >= 'a' && c <= 'z';
}

// Recursive descent over a grammar with two levels of brackets at most, so nesting is bounded
// by construction: a third level is rejected as a malformed element.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  // error_ alone decides the outcome: every path that returns false has gone through fail first.
  // The whole text must be used up, so "1 2" parses the 1 and then fails with "trailing text at
  // 2".
  ParseResult run() {
    ParseResult r;
    Value v;
    skipSpace();
    if (atEnd()) {
      fail("empty text");
    } else if (parseValue(v)) {
      skipSpace();
      if (!atEnd()) fail("trailing text");
    }
    if (error_.empty()) {
      r.value = std::move(v);
    } else {
      r.error = std::move(error_);
    }
    return r;
  }

 private:
  bool atEnd() const { return i_ >= s_.size(); }
  bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }

  void skipSpace() {
    while (!atEnd() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) {
      ++i_;
    }
  }

  // The first failure is kept, since it is the most precise one. The position reported is i_ at
  // the moment of the call, which is why some callers move i_ back before failing. Returning false
  // lets them write return fail(...).
  bool fail(const char* what) {
    if (error_.empty()) error_ = std::string(what) + " at " + std::to_string(i_);
    return false;
  }

  bool expect(char c, const char* what) {
    skipSpace();
    if (!at(c)) return fail(what);
    ++i_;
    return true;
  }

  // Needs at least one character left, as s_[i_] is read unchecked; run makes sure of that. The
  // first character alone picks the kind, so no branch ever has to back out and try another.
  bool parseValue(Value& out) {
    char c = s_[i_];
    if (c == '"') {
      std::string t;
      if (!parseText(t)) return false;
      out = Value(std::move(t));
      return true;
    }
    if (c == '[') return parseList(out);
    if (c == '-' || isDigit(c)) return parseNumber(out);
    if (isLetter(c)) return parseWord(out);
    return fail("unexpected character");
  }

  // Takes the longest run of lowercase letters, so "truer" is an unknown word and not true with a
  // tail. Negative infinity starts with '-' and is read by parseNumber.
  bool parseWord(Value& out) {
    size_t start = i_;
    while (!atEnd() && isLetter(s_[i_])) ++i_;
    std::string_view w = s_.substr(start, i_ - start);
    if (w == "unset") {
      out = Value();
    } else if (w == "true") {
      out = Value(true);
    } else if (w == "false") {
      out = Value(false);
    } else if (w == "nan") {
      out = Value(std::numeric_limits<double>::quiet_NaN());
    } else if (w == "inf") {
      out = Value(std::numeric_limits<double>::infinity());
    } else {
      i_ = start;
      return fail("unknown word");
    }
    return true;
  }

  bool parseText(std::string& out) {
    ++i_;  // opening quote
    while (true) {
      if (atEnd()) return fail("unterminated text");
      char c = s_[i_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash may be the last character, and the switch below reads the next one unchecked.
      if (atEnd()) return fail("unterminated text");
      switch (s_[i_++]) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        default:
          // Steps back onto the offending character, so that the text "a\q" in quotes reports
          // position 3, the q.
          --i_;
          return fail("bad escape");
      }
    }
  }

  size_t skipDigits() {
    size_t start = i_;
    while (!atEnd() && isDigit(s_[i_])) ++i_;
    return i_ - start;
  }

  // The literal's shape is checked by hand before any conversion, so both library routes accept
  // the same grammar: "1." and "1e" fail, while "007" is 7. A '.' or an exponent marks a double
  // even if the value is whole.
  bool parseNumber(Value& out) {
    size_t start = i_;
    if (at('-')) {
      ++i_;
      // substr is fine with i_ at the very end, so a lone "-" gets an empty piece here and fails
      // at the digit check.
      if (s_.substr(i_, 3) == "inf") {
        i_ += 3;
        out = Value(-std::numeric_limits<double>::infinity());
        return true;
      }
    }
    if (skipDigits() == 0) return fail("bad number");
    bool isDouble = false;
    if (at('.')) {
      ++i_;
      if (skipDigits() == 0) return fail("bad number");
      isDouble = true;
    }
    if (at('e') || at('E')) {
      ++i_;
      if (at('+') || at('-')) ++i_;
      if (skipDigits() == 0) return fail("bad number");
      isDouble = true;
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + i_;
    if (!isDouble) {
      int64_t v = 0;
      // 9223372036854775808 is one past the largest int64_t; from_chars reports it out of range
      // and control falls through to the double below.
      auto r = std::from_chars(first, last, v);
      if (r.ec == std::errc() && r.ptr == last) {
        out = Value(v);
        return true;
      }
      // Too big for 64 bits: the literal is a double.
    }
    double d = 0;
    if (!readDouble(first, last, d)) {
      i_ = start;
      return fail("number out of range");
    }
    out = Value(d);
    return true;
  }

  // Reuses parseNumber and then insists on the integer kind, so 1.0, -inf and an integer too big
  // for 64 bits fail here, as does 3000000000 by the range test. i_ goes back to the start so the
  // error points at the number.
  bool parseInt(int32_t& out, const char* what) {
    skipSpace();
    size_t start = i_;
    if (atEnd() || !(at('-') || isDigit(s_[i_]))) return fail(what);
    Value v;
    if (!parseNumber(v)) return false;
    // The numbers in lists are counts and story numbers: 32 bits.
    const auto* i = v.get<int64_t>();
    if (!i || *i < std::numeric_limits<int32_t>::min() ||
        *i > std::numeric_limits<int32_t>::max()) {
      i_ = start;
      return fail(what);
    }
    out = static_cast<int32_t>(*i);
    return true;
  }

  bool parseList(Value& out) {
    ++i_;  // '['
    skipSpace();
    if (at(']')) {
      ++i_;
      out = Value(IntList{});
      return true;
    }
    // The first element settles the list's kind; each loop then refuses an element of the other
    // kind.
    return at('[') ? parseNamedCountList(out) : parseIntList(out);
  }

  // Called after an element: true with `more` set when a ',' follows, false on error.
  bool nextElement(bool& more) {
    skipSpace();
    if (at(',')) {
      ++i_;
      more = true;
      // The list loops test for '[' straight after this, so space after the comma must be gone. A
      // trailing comma sets more as well, and "[1,]" then fails because ']' is no integer.
      skipSpace();
      return true;
    }
    if (at(']')) {
      ++i_;
      more = false;
      return true;
    }
    return fail(atEnd() ? "unterminated list" : "expected , or ]");
  }

  bool parseNamedCountList(Value& out) {
    NamedCountList list;
    for (bool more = true; more;) {
      // In [["a",1],2] the second element gives "mixed list at 9", the position of the 2.
      if (!at('[')) return fail("mixed list");
      ++i_;
      NamedCount e;
      skipSpace();
      // parseText skips its opening quote without looking, so it must be checked here.
      if (!at('"')) return fail("snack name must be text");
      if (!parseText(e.name)) return false;
      if (!expect(',', "expected , in snack pair")) return false;
      if (!parseInt(e.count, "snack count must be an integer")) return false;
      if (!expect(']', "snack pair must have two elements")) return false;
      list.push_back(std::move(e));
      if (!nextElement(more)) return false;
    }
    // The list has at least one pair by now, so Value keeps it as a NamedCountList.
    out = Value(std::move(list));
    return true;
  }

  bool parseIntList(Value& out) {
    IntList list;
    for (bool more = true; more;) {
      if (at('[')) return fail("mixed list");
      int32_t v = 0;
      if (!parseInt(v, "list element must be an integer")) return false;
      list.push_back(v);
      if (!nextElement(more)) return false;
    }
    out = Value(std::move(list));
    return true;
  }

  std::string_view s_;
  // Stays within 0 and s_.size(): it moves forward only past characters already known to exist.
  size_t i_ = 0;
  std::string error_;
};

}  // namespace

std::string formatValue(const Value& v) {
  std::string out;
  // kind is the variant's index and its enumerators follow the variant's order, so the get in each
  // case matches the held type and is never null.
  switch (v.kind()) {
    case ValueKind::Unset:
      out = "unset";
      break;
    case ValueKind::Int:
      appendInt(out, *v.get<int64_t>());
      break;
    case ValueKind::Double:
      appendDouble(out, *v.get<double>());
      break;
    case ValueKind::Bool:
      out = *v.get<bool>() ? "true" : "false";
      break;
    case ValueKind::Text:
      appendText(out, *v.get<std::string>());
      break;
    case ValueKind::NamedCountList: {
      out += '[';
      for (const auto& e : *v.get<NamedCountList>()) {
        // Before the first pair out holds just "[", so a longer text means a pair came before and
        // a comma is due.
        if (out.size() > 1) out += ',';
        out += '[';
        appendText(out, e.name);
        out += ',';
        appendInt(out, e.count);
        out += ']';
      }
      out += ']';
      break;
    }
    case ValueKind::IntList: {
      out += '[';
      bool first = true;
      for (int32_t i : *v.get<IntList>()) {
        if (!first) out += ',';
        first = false;
        appendInt(out, i);
      }
      out += ']';
      break;
    }
  }
  return out;
}

ParseResult parseValue(std::string_view text) {
  // Parser only views text, while the result owns its strings, so text need not outlive this call.
  return Parser(text).run();
}

void PrintTo(const Value& v, std::ostream* os) {
  *os << formatValue(v);
}

}  // namespace rt
