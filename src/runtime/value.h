// Store values: the kinds a save key can hold, and their one text form.
//
// The text form is what the script driver prints and parses, and what the SQLite backend
// keeps in its value column, so a value written by one is read back by the other unchanged.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

// A text with a count: one record of a list of named counts.
struct NamedCount {
  std::string name;
  int32_t count = 0;
  bool operator==(const NamedCount&) const = default;
};

using NamedCountList = std::vector<NamedCount>;
using IntList = std::vector<int32_t>;

struct Unset {
  bool operator==(const Unset&) const = default;
};

enum class ValueKind : uint8_t {
  Unset,
  Int,
  Double,
  Bool,
  Text,
  NamedCountList,
  IntList,
};

// A store value. An empty list has no element kind of its own; it is kept as an IntList, and
// both list readers accept it.
class Value {
 public:
  Value() = default;
  Value(int32_t v) : v_(int64_t{v}) {}
  Value(int64_t v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  // An empty list of named counts is stored as the empty list (an IntList), so it has one
  // form only.
  Value(NamedCountList v) : v_(v.empty() ? Storage(IntList{}) : Storage(std::move(v))) {}
  Value(IntList v) : v_(std::move(v)) {}

  ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
  bool isUnset() const { return kind() == ValueKind::Unset; }

  // Reader conversions. Integers and doubles convert into each other (a fractional or
  // out-of-range double read as an integer truncates toward zero and clamps to 64 bits;
  // NaN reads as 0); any other mismatch reads as unset would.
  int64_t asInt() const;
  // The same clamped to 32 bits: counts, levels and flags are kept in that range, whatever a
  // save holds. Times are read whole with asInt.
  int32_t asInt32() const;
  double asDouble() const;  // unset and non-numbers: NaN
  bool asBool() const;      // only a Boolean true is true
  std::string asText() const;
  std::optional<NamedCountList> asNamedCountList() const;
  std::optional<IntList> asIntList() const;

  // Exact access for code that must tell kinds apart (codec, tests).
  template <class T>
  const T* get() const {
    return std::get_if<T>(&v_);
  }

  bool operator==(const Value&) const = default;

 private:
  using Storage = std::variant<Unset, int64_t, double, bool, std::string, NamedCountList, IntList>;
  Storage v_;
};

// Text form: unset, 42, 1.5, nan, inf, -inf, true, false, "text" (with \" \\ \n \t escapes),
// [["n1Mc",0],...], [1,4,0], []. An integer literal that does not fit 64 bits is a double;
// a literal with a fraction or exponent is a double. The numbers in lists (snack counts,
// story numbers) are 32-bit. Whole doubles print with ".0" so they
// come back as doubles.
std::string formatValue(const Value& v);

struct ParseResult {
  std::optional<Value> value;
  std::string error;  // set when value is empty
};
ParseResult parseValue(std::string_view text);

// Prints the text form, so test failures show values readably.
void PrintTo(const Value& v, std::ostream* os);

}  // namespace rt
