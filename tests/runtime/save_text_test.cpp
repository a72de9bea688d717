// The portable save text: every kind comes back as it went out, and a file that is not a
// whole save of a version we read is refused with a sentence, handing over nothing.
#include "runtime/save_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rt {
namespace {

// Checks the save text in both directions around one sample map and the exact text expected for
// it. The sample is written, compared byte for byte, read back and written again; the same text is
// then altered in ways the parser accepts, and cut or replaced in ways it refuses. A change to the
// sample or to the format therefore has to reach both the map and the text. Failure is reported
// through error: the writer then leaves its text empty, the reader leaves values unset.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A small house with every kind, and the text it is written as.
ValueMap everyKind() {
  // The eleven keys are listed out of order, so the sorted output cannot come from this list. No
  // unset value is among them, and the reader refuses one for an integer key.
  return {{"coin", Value(100)},
          {"fcat3", Value(std::numeric_limits<int32_t>::min())},
          {"startTime", Value(1767225600000.0)},
          {"half", Value(-0.5)},
          {"far", Value(-kInf)},
          {"ft", Value(true)},
          {"soundd", Value(false)},
          {"note", Value(std::string("a \"b\"\tc\nd \\ e"))},
          {"itemList", Value(NamedCountList{{"n1Mc", 0}, {"n2Mc", 3}})},
          {"ftori1", Value(IntList{1, 4, 0})},
          {"ftori2", Value(IntList{})}};
}

// A header with the format version, one line of key, kind and value per entry, then an end line
// counting the entries. Breaks and tabs inside a text are written as escapes, which keeps each
// entry on one line.
const char* kEveryKindText =
    "Whisker House save 1\n"
    "coin integer 100\n"
    "far double -inf\n"
    "fcat3 integer -2147483648\n"
    "ft boolean true\n"
    "ftori1 integer-list [1,4,0]\n"
    "ftori2 integer-list []\n"
    "half double -0.5\n"
    "itemList snack-list [[\"n1Mc\",0],[\"n2Mc\",3]]\n"
    "note text \"a \\\"b\\\"\\tc\\nd \\\\ e\"\n"
    "soundd boolean false\n"
    "startTime double 1767225600000.0\n"
    "end 11\n";

TEST(SaveText, EveryKindGoesOutInKeyOrderAndComesBackTheSameKind) {
  SaveText out = formatSaveText(everyKind());
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(out.text, kEveryKindText);

  SaveTextValues back = parseSaveText(out.text);
  ASSERT_TRUE(back.values) << back.error;
  // The loop looks up only the keys it expects, so an extra key would slip past it without this
  // count.
  ASSERT_EQ(back.values->size(), everyKind().size());
  for (const auto& [key, value] : everyKind()) {
    const Value& got = back.values->at(key);
    EXPECT_EQ(got.kind(), value.kind()) << key;
    EXPECT_EQ(formatValue(got), formatValue(value)) << key;
  }
  // Written again, the same text: nothing drifts over many moves.
  EXPECT_EQ(formatSaveText(*back.values).text, out.text);
}

TEST(SaveText, ReadsWhatAnEditorMayHaveDoneToIt) {
  std::string crlf;
  // Only real line breaks gain a carriage return; the \n inside the note is a backslash and a
  // letter here, and passes unchanged.
  for (char c : std::string(kEveryKindText))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string cases[] = {
      "\xEF\xBB\xBF" + std::string(kEveryKindText),  // a byte order mark
      crlf,                                          // Windows line ends
      std::string(kEveryKindText) + "\n\n",          // blank lines after the end
  };
  for (const auto& text : cases) {
    SaveTextValues back = parseSaveText(text);
    ASSERT_TRUE(back.values) << back.error;
    // Comparing with the unaltered text shows that no mark, carriage return or blank line got into
    // a key or value.
    EXPECT_EQ(formatSaveText(*back.values).text, kEveryKindText);
  }
  // An empty list read as a snack list is the empty list.
  SaveTextValues empty = parseSaveText("Whisker House save 1\nitemRlist snack-list []\nend 1\n");
  ASSERT_TRUE(empty.values) << empty.error;
  EXPECT_EQ(empty.values->at("itemRlist"), Value(IntList{}));
}

TEST(SaveText, RefusesWhatIsNotAWholeSaveOfAVersionItReads) {
  const std::string whole = kEveryKindText;
  const std::string head = "Whisker House save 1\n";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "This file is not a Whisker House save."},
      {"hello\n", "This file is not a Whisker House save."},
      {"whiskerhouse save 1\n\"coin\"\t100\n", "This file is not a Whisker House save."},
      {"Whisker House save x\nend 0\n", "This file is not a Whisker House save."},
      {"Whisker House save 0\nend 0\n", "This file is not a Whisker House save."},
      {"Whisker House save 2\ncoin integer 1\nend 1\n",
       "This save was made by a newer Whisker House (save format 2); this one reads format 1."},
      // cut short: mid-value, at a line break, before the end line
      {whole.substr(0, whole.find("[1,4") + 3),
       "Line 6 of the save gives \"ftori1\" a value that is not a list of whole numbers: \"[1,\"."},
      {whole.substr(0, whole.find("half")), "The save is incomplete: its end line is missing."},
      {head + "coin integer 1\nend 2\n",
       "The save is incomplete: its end line counts 2 keys, but it holds 1."},
      {head + "end\n", "Line 2 of the save is an end line without its count."},
      {head + "end 0\ncoin integer 1\n", "Line 3 of the save comes after its end line."},
      // values that do not read back as their kind
      {head + "coin integer 1.5\nend 1\n",
       "Line 2 of the save gives \"coin\" a value that is not a whole number: \"1.5\"."},
      {head + "coin integer 99999999999999999999\nend 1\n",
       "Line 2 of the save gives \"coin\" a value that is not a whole number: "
       "\"99999999999999999999\"."},
      {head + "ft boolean yes\nend 1\n",
       "Line 2 of the save gives \"ft\" a value that is not true or false: \"yes\"."},
      {head + "itemList snack-list [1,2]\nend 1\n",
       "Line 2 of the save gives \"itemList\" a value that is not a list of snacks: \"[1,2]\"."},
      {head + "coin integer unset\nend 1\n",
       "Line 2 of the save gives \"coin\" a value that is not a whole number: \"unset\"."},
      {head + "coin money 5\nend 1\n",
       "Line 2 of the save gives \"coin\" a kind this game does not know: \"money\"."},
      {head + "coin integer\nend 1\n", "Line 2 of the save gives \"coin\" no value."},
      // keys
      {head + "\"coin\" integer 5\nend 1\n",
       "Line 2 of the save does not start with a key: \"\"coin\"\"."},
      {head + "co-in integer 5\nend 1\n",
       "Line 2 of the save does not start with a key: \"co-in\"."},
      {head + "coin integer 5\ncoin integer 6\nend 2\n",
       "Line 3 of the save gives the key \"coin\" again."},
      {head + "\nend 0\n", "Line 2 of the save is empty."},
      {head + std::string(kMaxSaveTextBytes, ' ') + "\nend 0\n",
       "This file is too large to be a Whisker House save."},
  };
  for (const auto& c : cases) {
    SaveTextValues r = parseSaveText(c.text);
    EXPECT_FALSE(r.values) << c.text;
    EXPECT_EQ(r.error, c.message) << c.text;
  }
}

TEST(SaveText, AKeyThatCannotStandOnALineIsNotWrittenAtAll) {
  for (const char* key : {"two words", "tab\tkey", "", "9lives", "a\nb"}) {
    // A good entry goes along with the bad key: the text must still be empty, so one bad key stops
    // the whole save and not just its own line.
    SaveText out = formatSaveText({{"coin", Value(5)}, {key, Value(1)}});
    EXPECT_EQ(out.text, "") << key;
    EXPECT_NE(out.error, "") << key;
  }
}

}  // namespace
}  // namespace rt
