// Every kind of value read through every reader.
#include "runtime/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rt {
namespace {

// Runs a table of values through every reader, one row per value with the answer expected from
// each. A reader asked for a kind the value does not hold gives a neutral answer, such as 0, NaN,
// false, empty text or no list. Two smaller tests fix what equality means: the kinds stay apart
// even when their numbers agree, while an empty list is the same value whichever list type made
// it.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ReaderCase {
  const char* name;
  Value value;
  // Fractions are cut toward zero, so -2.9 gives -2; numbers beyond 64 bits stop at the nearest
  // limit and NaN gives 0.
  int64_t asInt;
  int32_t asInt32;  // counts and levels: clamped to 32 bits
  double asDouble;  // NaN means "expect NaN"
  // True only for the boolean true: the integer 1 and the text "true" both read as false.
  bool asBool;
  std::string asText;
  // No value means the reader must refuse, which is not the same as an empty list: an empty list
  // is readable through both list readers.
  std::optional<NamedCountList> asNamedCountList;
  std::optional<IntList> asIntList;
};

// These two lists have to stay above the table: objects at file scope are initialised in the order
// they are defined, and the table's rows copy them.
const NamedCountList kSnacks = {{"n1Mc", 0}, {"n2Mc", 3}};
const IntList kInts = {1, 4, 0};

const ReaderCase kReaderCases[] = {
    {"unset", Value(), 0, 0, kNan, false, "", std::nullopt, std::nullopt},
    {"int", Value(42), 42, 42, 42.0, false, "", std::nullopt, std::nullopt},
    {"negative int", Value(-7), -7, -7, -7.0, false, "", std::nullopt, std::nullopt},
    {"int one is not true", Value(1), 1, 1, 1.0, false, "", std::nullopt, std::nullopt},
    {"int max", Value(kMax), kMax, kMax, 2147483647.0, false, "", std::nullopt, std::nullopt},
    {"a time past 2038", Value(int64_t{2208988800}), 2208988800, kMax, 2208988800.0, false, "",
     std::nullopt, std::nullopt},
    {"int64 min", Value(kMin64), kMin64, kMin, -9223372036854775808.0, false, "", std::nullopt,
     std::nullopt},
    {"fraction truncates", Value(2.9), 2, 2, 2.9, false, "", std::nullopt, std::nullopt},
    {"negative fraction truncates", Value(-2.9), -2, -2, -2.9, false, "", std::nullopt,
     std::nullopt},
    {"small negative is zero", Value(-0.5), 0, 0, -0.5, false, "", std::nullopt, std::nullopt},
    {"huge fits 64 bits", Value(1e12), 1000000000000, kMax, 1e12, false, "", std::nullopt,
     std::nullopt},
    {"huge negative fits 64 bits", Value(-1e12), -1000000000000, kMin, -1e12, false, "",
     std::nullopt, std::nullopt},
    {"beyond 64 bits clamps", Value(1e20), kMax64, kMax, 1e20, false, "", std::nullopt,
     std::nullopt},
    {"just above max", Value(2147483647.5), kMax, kMax, 2147483647.5, false, "", std::nullopt,
     std::nullopt},
    {"just above min", Value(-2147483648.9), kMin, kMin, -2147483648.9, false, "", std::nullopt,
     std::nullopt},
    {"nan", Value(kNan), 0, 0, kNan, false, "", std::nullopt, std::nullopt},
    {"inf", Value(kInf), kMax64, kMax, kInf, false, "", std::nullopt, std::nullopt},
    {"-inf", Value(-kInf), kMin64, kMin, -kInf, false, "", std::nullopt, std::nullopt},
    {"true", Value(true), 0, 0, kNan, true, "", std::nullopt, std::nullopt},
    {"false", Value(false), 0, 0, kNan, false, "", std::nullopt, std::nullopt},
    {"numeric text", Value("12"), 0, 0, kNan, false, "12", std::nullopt, std::nullopt},
    {"text true", Value("true"), 0, 0, kNan, false, "true", std::nullopt, std::nullopt},
    {"empty text", Value(""), 0, 0, kNan, false, "", std::nullopt, std::nullopt},
    {"snack list", Value(kSnacks), 0, 0, kNan, false, "", kSnacks, std::nullopt},
    {"int list", Value(kInts), 0, 0, kNan, false, "", std::nullopt, kInts},
    {"empty list", Value(IntList{}), 0, 0, kNan, false, "", NamedCountList{}, IntList{}},
    {"empty snack list", Value(NamedCountList{}), 0, 0, kNan, false, "", NamedCountList{},
     IntList{}},
};

TEST(ValueReaders, EveryKindThroughEveryReader) {
  for (const auto& c : kReaderCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asInt32(), c.asInt32);
    // NaN is unequal to itself, so a plain comparison would fail even on the right answer.
    if (std::isnan(c.asDouble)) {
      EXPECT_TRUE(std::isnan(c.value.asDouble())) << c.value.asDouble();
    } else {
      EXPECT_EQ(c.value.asDouble(), c.asDouble);
    }
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asText(), c.asText);
    EXPECT_EQ(c.value.asNamedCountList(), c.asNamedCountList);
    EXPECT_EQ(c.value.asIntList(), c.asIntList);
  }
}

TEST(ValueKinds, EmptyListHasOneForm) {
  // Code that branches on the kind sees an integer list here, even though the value was made from
  // a named one.
  EXPECT_EQ(Value(NamedCountList{}).kind(), ValueKind::IntList);
  EXPECT_EQ(Value(NamedCountList{}), Value(IntList{}));
  EXPECT_EQ(Value(kSnacks).kind(), ValueKind::NamedCountList);
}

TEST(ValueKinds, KindsAreDistinctEvenWhenNumbersAgree) {
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value(1), Value(true));
  EXPECT_NE(Value(0), Value());
  EXPECT_EQ(Value(1.0).kind(), ValueKind::Double);
  // A string literal can also convert to bool, and the language ranks that ahead of a conversion
  // to std::string, so this checks that it does not end up as a boolean.
  EXPECT_EQ(Value("x").kind(), ValueKind::Text);
}

}  // namespace
}  // namespace rt
