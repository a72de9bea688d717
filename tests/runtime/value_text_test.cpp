// The text form of values: exact output, round trips, what parses and what is rejected.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "runtime/value.h"

namespace rt {
namespace {

// Tests formatValue and parseValue as a pair. Exact output is fixed first, then values go out and
// come back, then texts written by hand are parsed or refused, and last come cut and random texts.
// Results that must match in kind and value go through one comparison helper, because plain
// equality is wrong for NaN and blind to the sign of zero. A parse gives either a value or a
// non-empty error.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Same kind and value; NaN equals NaN and the sign of a zero counts.
testing::AssertionResult sameValue(const Value& a, const Value& b) {
  // Has to come first: once the kinds agree, a double in a means b holds one too, so the pointer
  // followed below is not null.
  if (a.kind() != b.kind()) {
    return testing::AssertionFailure()
           << "kinds differ: " << formatValue(a) << " vs " << formatValue(b);
  }
  if (const double* x = a.get<double>()) {
    double y = *b.get<double>();
    bool same =
        (std::isnan(*x) && std::isnan(y)) || (*x == y && std::signbit(*x) == std::signbit(y));
    // 0.0 == -0.0 holds, so only the sign bit tells them apart.
    if (!same) return testing::AssertionFailure() << *x << " vs " << y;
    return testing::AssertionSuccess();
  }
  if (!(a == b)) {
    return testing::AssertionFailure() << formatValue(a) << " vs " << formatValue(b);
  }
  return testing::AssertionSuccess();
}

TEST(ValueText, FormatsEachKind) {
  // A whole double keeps its ".0", as in "2.0"; without it the text would read back as an integer
  // and change kind.
  const std::pair<Value, std::string> cases[] = {
      {Value(), "unset"},
      {Value(42), "42"},
      {Value(std::numeric_limits<int32_t>::min()), "-2147483648"},
      {Value(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {Value(1.5), "1.5"},
      {Value(2.0), "2.0"},
      {Value(-0.0), "-0.0"},
      {Value(0.1), "0.1"},
      {Value(1767225600000.0), "1767225600000.0"},
      {Value(kNan), "nan"},
      {Value(kInf), "inf"},
      {Value(-kInf), "-inf"},
      {Value(true), "true"},
      {Value(false), "false"},
      {Value("a\"b\\c\nd\te"), R"("a\"b\\c\nd\te")"},
      {Value(NamedCountList{{"n1Mc", 0}, {"n2Mc", 3}}), R"([["n1Mc",0],["n2Mc",3]])"},
      {Value(IntList{1, 4, 0}), "[1,4,0]"},
      {Value(IntList{}), "[]"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatValue(value), text);
}

TEST(ValueText, EveryKindRoundTrips) {
  // Includes values that short decimal output would damage: 0.1 + 0.2 is not the double nearest
  // 0.3, and the smallest denormal is close to vanishing.
  const double kDoubles[] = {0.0,
                             -0.0,
                             1.5,
                             -3.0,
                             0.1 + 0.2,
                             1e22,
                             1e-7,
                             9007199254740993.0,
                             2147483648.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             kNan,
                             kInf,
                             -kInf};
  // Several of these look like other kinds, and only their quotes keep them text. The text with a
  // nul byte is given its length, 3 + 1 + 4 = 8, since it would otherwise end at the nul.
  const std::string kTexts[] = {"",
                                "unset",
                                "42",
                                "[1]",
                                "\"",
                                "\\",
                                "ends with a backslash\\",
                                "\\n is not a newline",
                                "line\nbreak\ttab\rreturn",
                                std::string("nul\0byte", 8),
                                "\x01\x7f\xff bytes",
                                "猫のおやつ"};
  // The name a"],["b would close its pair early and start another if its quotes were not escaped.
  std::vector<Value> values = {
      Value(),
      Value(0),
      Value(-1),
      Value(std::numeric_limits<int32_t>::max()),
      Value(std::numeric_limits<int32_t>::min()),
      Value(std::numeric_limits<int64_t>::max()),
      Value(std::numeric_limits<int64_t>::min()),
      Value(true),
      Value(false),
      Value(IntList{}),
      Value(IntList{std::numeric_limits<int32_t>::min(), 0, 7}),
      Value(NamedCountList{{"a\"],[\"b", -5}, {"", 0}, {"\\", 2147483647}})};
  for (double d : kDoubles) values.emplace_back(d);
  for (const auto& t : kTexts) values.emplace_back(t);
  IntList big(5000);
  // Runs from -20000000 to 4999 * 7919 - 20000000 = 19587081. The subtraction is unsigned and
  // wraps for small i; the cast to 32 bits brings back the negative number.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<int32_t>(i * 7919 - 20000000);
  values.emplace_back(big);

  for (const auto& v : values) {
    std::string text = formatValue(v);
    SCOPED_TRACE(text.substr(0, 80));
    ParseResult r = parseValue(text);
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_TRUE(sameValue(*r.value, v));
  }
}

TEST(ValueText, ParsesLiteralsAndSpacing) {
  // A number without point or exponent is an integer as long as it fits 64 bits; one past the
  // maximum becomes a double. Leading zeros are accepted, and "-0" is the integer 0, not a
  // negative zero.
  const std::pair<const char*, Value> cases[] = {
      {" 42 ", Value(42)},
      {"-0", Value(0)},
      {"007", Value(7)},
      {"2147483647", Value(2147483647)},
      {"2147483648", Value(int64_t{2147483648})},  // a time past 2038 stays an integer
      {"-2147483649", Value(int64_t{-2147483649})},
      {"9223372036854775807", Value(std::numeric_limits<int64_t>::max())},
      {"9223372036854775808", Value(9223372036854775808.0)},  // too big for 64 bits: a double
      {"99999999999999999999", Value(1e20)},
      {"1.0", Value(1.0)},
      {"1e3", Value(1000.0)},
      {"1E-2", Value(0.01)},
      {"2.5e+1", Value(25.0)},
      {"-inf", Value(-kInf)},
      {"\t\n true \r\n", Value(true)},
      {"\"raw\nnewline\"", Value("raw\nnewline")},
      {"[ ]", Value(IntList{})},
      {" [ 1 , -2 ,3 ] ", Value(IntList{1, -2, 3})},
      {" [ [ \"a\" , 1 ] ,[\"b\",-2]] ", Value(NamedCountList{{"a", 1}, {"b", -2}})},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    ParseResult r = parseValue(text);
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_TRUE(sameValue(*r.value, expected));
    EXPECT_TRUE(r.error.empty());
  }
}

TEST(ValueText, RejectsMalformedText) {
  // Limits differ by place: 2147483648 is a good integer alone but is refused inside a list, whose
  // entries have 32 bits. "1e999" is refused for overflowing, although the word "inf" is accepted.
  const char* cases[] = {
      "",
      "   ",
      "unse",
      "unsetx",
      "True",
      "null",
      "infinity",
      "-nan",
      "{}",
      "42x",
      "4 2",
      "1.",
      ".5",
      "-",
      "--1",
      "+1",
      "1e",
      "1e+",
      "0x10",
      "1e999",
      "\"abc",
      "\"a\\q\"",
      "\"\\",
      "\"a\"\"b\"",
      "true,false",
      "[",
      "[1",
      "[1,",
      "[1,]",
      "[,1]",
      "[1 2]",
      "[1.5]",
      "[inf]",
      "[2147483648]",
      "[\"a\"]",
      "[true]",
      "[[\"a\",1],2]",   // mixed
      "[1,[\"a\",1]]",   // mixed
      "[[\"a\"]]",       // pair too short
      "[[\"a\",1,2]]",   // pair too long
      "[[1,\"a\"]]",     // pair kinds swapped
      "[[\"a\",1.5]]",   // fractional count
      "[[\"a\",true]]",  // count of the wrong kind
      "[[\"a\",1]",      // unterminated
      "[[[\"a\",1]]]",   // too deep
      "[]]",
      "[] x",
      "\x01",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    ParseResult r = parseValue(text);
    // The streamed part is evaluated only when the check fails, that is when there is a value to
    // follow.
    EXPECT_FALSE(r.value) << formatValue(*r.value);
    EXPECT_FALSE(r.error.empty());
  }
}

// Deep brackets, every prefix of valid texts and random text made of the grammar's own
// characters: never a crash, and whatever parses formats back to text that parses the same.
TEST(ValueText, SurvivesHostileInput) {
  // A parser that recursed once per bracket could run out of stack here; the answer must be an
  // ordinary refusal.
  EXPECT_FALSE(parseValue(std::string(100000, '[')).value);

  auto check = [](std::string_view text) {
    ParseResult r = parseValue(text);
    if (!r.value) {
      EXPECT_FALSE(r.error.empty()) << text;
      return;
    }
    // The second parse is compared with the first value, not with the text, because spacing and
    // number form may change: " 42 " comes back as "42".
    ParseResult again = parseValue(formatValue(*r.value));
    ASSERT_TRUE(again.value) << text;
    EXPECT_TRUE(sameValue(*again.value, *r.value)) << text;
  };
  for (std::string text : {R"([["n1Mc",0],["n\"2",3]])", "[1,-4,0]", "\"a\\tb\"", "-1.5e-3"}) {
    // Runs from the empty text to the whole one, cutting inside escapes and numbers too. A view
    // has no terminator, so a read past its end would meet the rest of the text.
    for (size_t n = 0; n <= text.size(); ++n) check(std::string_view(text).substr(0, n));
  }
  // The letters are enough to spell true, false, nan, inf and unset; the last two bytes belong to
  // no literal.
  const std::string alphabet = "[]\",\\ -.e0123456789ntrufalsi\x01\xff";
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::string text(rng() % 24, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    check(text);
  }
}

}  // namespace
}  // namespace rt
