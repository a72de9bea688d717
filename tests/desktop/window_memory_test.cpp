// The window's place between runs: the file reads back what was kept; a damaged or absurd
// one, or one off every display, is nothing (the window opens as on the first start); a
// place too big for its display is clamped onto it.
#include "desktop/window_memory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace {

using desktop::Display;
using desktop::WindowPlace;
using testing_support::TempDir;

// One 1920×1080 display with a 40 px panel at the top, and a second to its right.
const std::vector<Display> kTwo = {
    {{0, 0, 1920, 1080}, {0, 40, 1920, 1040}},
    {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}},
};

TEST(WindowMemory, WhatIsKeptReadsBack) {
  for (const WindowPlace& place :
       {WindowPlace{405, 720, true, 100, 80, false}, WindowPlace{800, 600, false, 0, 0, true},
        WindowPlace{405, 720, true, -1280, -20, false}}) {
    EXPECT_EQ(desktop::readWindowPlace(desktop::writeWindowPlace(place)), place);
  }
  TempDir t;
  std::string error;
  WindowPlace place{500, 900, true, 10, 50, true};
  ASSERT_TRUE(desktop::keepWindowPlace(t.path(), place, error)) << error;
  EXPECT_EQ(desktop::loadWindowPlace(t.path()), place);
  struct stat st {};
  ASSERT_EQ(::stat((t / desktop::kWindowFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(desktop::loadWindowPlace(t / "nowhere"));
}

TEST(WindowMemory, ADamagedFileIsNothing) {
  const std::string first = "Whisker House window 1\n";
  const std::string texts[] = {
      "",
      "size 405 720\nfullscreen no\n",                          // no first line
      "Whisker House window 2\nsize 405 720\nfullscreen no\n",  // a newer form
      first + "size 405 720\n",                                 // no full screen line
      first + "fullscreen no\n",                                // no size
      first + "size 405 720\nfullscreen no",                    // cut short
      first + "size 405\nfullscreen no\n",                      // one number
      first + "size 405 720 3\nfullscreen no\n",                // three
      first + "size 405x720\nfullscreen no\n",                  // not two numbers
      first + "size 405 720\nfullscreen maybe\n",               // neither yes nor no
      first + "size 405 720\nsize 405 720\nfullscreen no\n",    // twice
      first + "size 405 720\nfullscreen no\ncolour red\n",      // a line of no such kind
      first + "size 99999999999 720\nfullscreen no\n",          // past every integer
      first + "size 405 720\r\nfullscreen no\r\n",              // another line end
  };
  for (const std::string& text : texts) EXPECT_FALSE(desktop::readWindowPlace(text)) << text;
}

TEST(WindowMemory, OnlyAPlainFileOfOursIsRead) {
  TempDir t;
  const std::string path = t / desktop::kWindowFile;
  const std::string whole = "Whisker House window 1\nsize 405 720\nfullscreen no\n";
  std::ofstream(t / "elsewhere") << whole;
  ASSERT_EQ(::symlink((t / "elsewhere").c_str(), path.c_str()), 0);
  EXPECT_FALSE(desktop::loadWindowPlace(t.path())) << "a link";
  ::unlink(path.c_str());
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(desktop::loadWindowPlace(t.path())) << "a pipe, read without waiting";
  ::unlink(path.c_str());
  std::ofstream(path) << whole << std::string(4096, '\n');
  EXPECT_FALSE(desktop::loadWindowPlace(t.path())) << "too long";
  // Keeping replaces the link with a file and leaves what it pointed to alone.
  ::unlink(path.c_str());
  ASSERT_EQ(::symlink((t / "elsewhere").c_str(), path.c_str()), 0);
  std::string error;
  ASSERT_TRUE(desktop::keepWindowPlace(t.path(), {600, 800, false, 0, 0, false}, error)) << error;
  EXPECT_EQ(desktop::loadWindowPlace(t.path()), (WindowPlace{600, 800, false, 0, 0, false}));
  std::ifstream in(t / "elsewhere");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), whole);
}

TEST(WindowMemory, APlaceIsFittedToTodaysDisplays) {
  struct Case {
    const char* what;
    WindowPlace kept;
    std::vector<Display> displays;
    std::optional<WindowPlace> opens;
  };
  const Case cases[] = {
      {"as it was", {405, 720, true, 100, 80, false}, kTwo, WindowPlace{405, 720, true, 100, 80}},
      {"on the second display",
       {405, 720, true, 2000, 100, false},
       kTwo,
       WindowPlace{405, 720, true, 2000, 100}},
      {"full screen, unplaced",
       {405, 720, false, 0, 0, true},
       kTwo,
       WindowPlace{405, 720, false, 0, 0, true}},
      {"under the panel: moved below it",
       {405, 720, true, 100, 0, false},
       kTwo,
       WindowPlace{405, 720, true, 100, 40}},
      {"taller than the display: clamped",
       {405, 1400, true, 100, 40, false},
       kTwo,
       WindowPlace{405, 1040, true, 100, 40}},
      {"half off the right edge: moved on",
       {405, 720, true, 3000, 100, false},
       kTwo,
       WindowPlace{405, 720, true, 2795, 100}},
      {"a display unplugged: off every one",
       {405, 720, true, 2000, 100, false},
       {kTwo[0]},
       std::nullopt},
      {"far off", {405, 720, true, -50000, 90000, false}, kTwo, std::nullopt},
      {"negative size", {-405, 720, false, 0, 0, false}, kTwo, std::nullopt},
      {"no size", {0, 0, false, 0, 0, false}, kTwo, std::nullopt},
      {"too small to use", {10, 20, false, 0, 0, false}, kTwo, std::nullopt},
      {"huge", {405, 1000000, false, 0, 0, false}, kTwo, std::nullopt},
      {"at the very end of the integers",
       {405, 720, true, 2147483647, 2147483647, false},
       kTwo,
       std::nullopt},
      {"no display known", {405, 720, false, 0, 0, false}, {}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(desktop::fitWindowPlace(c.kept, c.displays), c.opens) << c.what;
}

}  // namespace
