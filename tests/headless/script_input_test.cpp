// What whiskerhouse-script takes from outside — its options, its script's lines, values from
// the save — run through the real program: refusals exit 2 with a message, and nothing from
// the save reaches the output as a raw control character.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless/driver.h"
#include "headless/script_process.h"
#include "platform/raw_sqlite.h"
#include "platform/temp_dir.h"
#include "support/game.h"

namespace {

using testing_support::Outcome;
using testing_support::script;
using testing_support::TempDir;

TEST(ScriptInput, RefusesWhatItCannotTakeWithStatusTwoAndAMessage) {
  TempDir dir;
  std::ofstream(dir / "a-file") << "start\n";
  std::filesystem::create_directory(dir / "a-folder");
  std::ofstream(dir / "long.script", std::ios::binary)
      << "get coin\n"
      << std::string((1 << 20) + 1, 'x') << "\nget coin\n";
  struct Case {
    std::vector<std::string> args;
    const char* message;  // in standard error
  } cases[] = {
      {{"--data-dir", dir / "a-file"}, "is not a folder"},
      {{dir / "a-folder"}, "is a folder, not a script"},
      {{"--seed", "nan"}, "--seed needs a whole number"},
      {{"--seed", "1e300"}, "--seed needs a whole number"},
      {{"--seed", "1.5"}, "--seed needs a whole number"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--seed", "abc"}, "--seed needs a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
      {{"--seed", ""}, "--seed needs a whole number"},
      {{"--start-ms", "nan"}, "--start-ms needs milliseconds"},
      {{"--start-ms", "inf"}, "--start-ms needs milliseconds"},
      {{"--start-ms", "1e300"}, "--start-ms needs milliseconds"},
      {{"--start-ms", "5 "}, "--start-ms needs milliseconds"},
      {{"--start-ms", "0x10"}, "--start-ms needs milliseconds"},
      {{dir / "long.script"}, "line 2: longer than 1 MiB"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += " [" + a + "]";
    Outcome r = script(dir, c.args);
    EXPECT_EQ(r.status, 2) << shown << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\n" << r.err;
  }
  // The lines before the long one ran; the long one was never held whole.
  EXPECT_EQ(script(dir, {dir / "long.script"}).out, "coin=unset\n");
  // What is in range is taken.
  for (std::vector<std::string> ok : {std::vector<std::string>{"--seed", "18446744073709551615"},
                                      {"--seed", "0"},
                                      {"--start-ms", "-5.5"},
                                      {"--start-ms", "1e18"},
                                      {"--data-dir", dir / "new-folder"}})
    EXPECT_EQ(script(dir, ok, "get coin\n").status, 0) << ok[0] << " " << ok[1];
}

TEST(ScriptInput, ReadsCrlfLinesAsLines) {
  TempDir dir;
  Outcome r = script(dir, {}, "set coin 5\r\nget coin\r\n# a note\r\n\r\nget coin");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "coin=5\ncoin=5\n");
}

// A save someone else wrote: a text with control characters and a row whose key holds an
// escape sequence and a line break (the backend skips it and logs the key).
TEST(ScriptInput, ValuesFromTheSaveCannotForgeLinesOrDriveATerminal) {
  TempDir dir;
  const std::string data = dir / "save";
  ASSERT_EQ(script(dir, {"--data-dir", data}, "set coin 1\n").status, 0);
  {
    testing_support::RawDb db(data + "/save.db");
    ASSERT_EQ(db.exec("INSERT INTO kv VALUES('t', 4, '\"a' || char(1) || 'b' || char(27) ||"
                      " '[31mc' || char(13) || 'd\\ne\"')"),
              "");
    ASSERT_EQ(db.exec("INSERT INTO kv VALUES('x' || char(27) || '[2J' || char(10) || 'coin=999',"
                      " 9, '1')"),
              "");
  }
  Outcome r = script(dir, {"--data-dir", data}, "get t\nlog\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> got;
  while (std::getline(lines, line)) got.push_back(line);
  ASSERT_GE(got.size(), 3u) << r.out;
  EXPECT_EQ(got[0], R"(t="a\x01b\x1b[31mc\x0dd\ne")");
  EXPECT_NE(got[1].find(R"(key "x\x1b[2J coin=999")"), std::string::npos) << got[1];
  for (const auto& l : got) {
    EXPECT_NE(l.rfind("coin=999", 0), 0u) << "a forged line: " << l;
    for (char c : l) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << l;
  }
}

TEST(ScriptInput, TextFieldsPrintEscaped) {
  testing_support::Game g;
  g.startInHouse();
  static_cast<rt::TextField&>(g.d.clip("game.barMc.coinTextField"))
      .setText("12\x1b]0;title\x07\nforged");
  std::string line = g.one("clip game.barMc.coinTextField");
  EXPECT_EQ(line.substr(line.find(" text=")), R"( text="12\x1b]0;title\x07\nforged")");
}

// A tap goes where a player's finger would: on the capsule machine under its own open window
// the window takes it, and the run stops there (status 3) naming what the finger met.
TEST(ScriptInput, ATapOnAButtonUnderAnOpenWindowStopsWithStatusThreeNamingTheWindow) {
  TempDir dir;
  const std::string house =
      "set ft true\nset upd 3\nset coin 65\nset room 4\nstart\nadvance 2.5\ntick\n"
      "advance 3.5\ntick\ntick 30\ntap game.room4.gtMc\ntick 3\n";
  Outcome r = script(dir, {}, house + "tap game.room4.gtMc\nget coin\n");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("line 13: game fault: tap game.room4.gtMc: the finger at"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("lands on game.room4.gtWin, not on it"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << "nothing after the tap ran";
  // Straight to the clip, as a test may reach it, the run goes on.
  EXPECT_EQ(script(dir, {}, house + "tapclip game.room4.gtMc\nget coin\n").status, 0);
}

TEST(ScriptInput, PrintableEscapesControlsAndKeepsText) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"coin=100 label= x=-1.5", "coin=100 label= x=-1.5"},
      {"\"a\\nb\"", "\"a\\nb\""},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\r\n\x1b\x7f", "\\x09\\x0d\\x0a\\x1b\\x7f"},
      {"\xe3\x83\x8d\xe3\x82\xb3 caf\xc3\xa9", "\xe3\x83\x8d\xe3\x82\xb3 caf\xc3\xa9"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // C1 CSI in UTF-8
      {"\x9b"
       "31m",
       "\\x9b31m"},                                             // a lone byte no UTF-8 starts with
      {"\xe3\x83", "\\xe3\\x83"},                               // a sequence cut short
      {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(headless::printable(c.in), c.out) << c.in;
}

}  // namespace
