/*
 * Reads a stored value back as the type a caller asks for. Each reader looks at the kind held
 * through get and falls back to a fixed result on a mismatch: 0, NaN, false, empty text or
 * nullopt. Only numbers convert into each other, and asInt32 builds on asInt, so NaN and huge
 * doubles are settled before narrowing.
 */
#include "runtime/value.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

int64_t Value::asInt() const {
  if (const auto* i = get<int64_t>()) return *i;
  if (const auto* d = get<double>()) {
    if (std::isnan(*d)) return 0;
    // 2^63 is a double exactly; every double below it fits.
    if (*d >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
      return std::numeric_limits<int64_t>::max();
    }
    if (*d <= static_cast<double>(std::numeric_limits<int64_t>::min())) {
      return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(*d);  // in range now, so this truncates toward zero
  }
  return 0;
}

int32_t Value::asInt32() const {
  // A double 3e9 leaves asInt as 3000000000 and is clamped to 2147483647 here; a bare cast would
  // wrap it negative.
  return static_cast<int32_t>(std::clamp<int64_t>(asInt(), std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

double Value::asDouble() const {
  if (const auto* d = get<double>()) return *d;
  // Integers beyond 2^53 may be rounded here.
  if (const auto* i = get<int64_t>()) return static_cast<double>(*i);
  return std::numeric_limits<double>::quiet_NaN();
}

bool Value::asBool() const {
  const auto* b = get<bool>();
  return b && *b;
}

std::string Value::asText() const {
  const auto* s = get<std::string>();
  return s ? *s : std::string();
}

std::optional<NamedCountList> Value::asNamedCountList() const {
  if (const auto* l = get<NamedCountList>()) return *l;
  if (const auto* l = get<IntList>(); l && l->empty()) return NamedCountList{};
  return std::nullopt;
}

std::optional<IntList> Value::asIntList() const {
  if (const auto* l = get<IntList>()) return *l;
  return std::nullopt;
}

}  // namespace rt
