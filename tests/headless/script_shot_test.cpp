// whiskerhouse-script draws its shots through the drawing module beside it, and needs it for
// nothing else: the module's PNGs are the in-process renderer's to the byte, the program
// starts without the drawing libraries, and without its module it runs every other command
// and refuses a shot with a message naming the module.
#ifdef WH_HAVE_RENDERER

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless/script_process.h"
#include "platform/temp_dir.h"
#include "support/game.h"

namespace {

using testing_support::Outcome;
using testing_support::runProgram;
using testing_support::script;
using testing_support::slurp;
using testing_support::TempDir;

// A returning player in the father's room; then the garden, a swipe away.
const std::string kHouse =
    "set ft true\nset upd 3\nset startTime 1767225600000\nset room 3\nstart\nadvance 2.5\n"
    "tick\nadvance 3.5\ntick\ntick 30\n";
const std::string kShots = "shot {dir}/room.png\nswipe right\ntick 20\nshot {dir}/garden.png\n";

std::string withDir(std::string s, const std::string& dir) {
  for (size_t at; (at = s.find("{dir}")) != std::string::npos;) s.replace(at, 5, dir);
  return s;
}

std::string ldd(const std::string& file) {
  std::string out;
  if (FILE* p = ::popen(("ldd " + file + " 2>&1").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST(ScriptShot, TheModulesPngsAreTheLinkedRenderersToTheByte) {
  TempDir program, linked;
  Outcome r = script(program, {}, kHouse + withDir(kShots, program.path()));
  ASSERT_EQ(r.status, 0) << r.err;
  testing_support::Game g;
  g.run(kHouse + withDir(kShots, linked.path()));
  for (const char* name : {"room.png", "garden.png"}) {
    std::string a = slurp(program / name), b = slurp(linked / name);
    ASSERT_GT(a.size(), 1000u) << name;
    EXPECT_TRUE(a == b) << name << ": the program's and the in-process shot differ";
  }
  EXPECT_NE(slurp(program / "room.png"), slurp(program / "garden.png")) << "two screens";
}

TEST(ScriptShot, TheProgramNeedsNoDrawingLibrariesItsModuleDoes) {
  const std::string program = ldd(testing_support::kScriptProgram);
  const std::string module = ldd(WH_BIN_DIR "/src/whiskerhouse-shot.so");
  ASSERT_NE(program.find("libc.so"), std::string::npos) << program;
  for (const char* lib : {"libSDL2", "librsvg", "libcairo"}) {
    EXPECT_EQ(program.find(lib), std::string::npos) << lib << " in\n" << program;
    EXPECT_NE(module.find(lib), std::string::npos) << lib << " not in\n" << module;
  }
}

TEST(ScriptShot, WithoutAWorkingModuleOnlyTheShotIsRefused) {
  struct Case {
    const char* what;
    int moduleBytes;  // of text in the module's place; -1: no file there at all
    const char* reason;
  } cases[] = {
      {"no module", -1, "No such file"},
      {"not a library", 4096, "invalid ELF header"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // A copy of the program in a folder of its own, with its data found as an installed
    // game's would be.
    const std::string copy = dir / "whiskerhouse-script", module = dir / "whiskerhouse-shot.so";
    std::filesystem::copy_file(testing_support::kScriptProgram, copy);
    if (c.moduleBytes >= 0) std::ofstream(module) << std::string(c.moduleBytes, 'x');
    Outcome r = runProgram(dir, copy, {}, "start\nset coin 7\nget coin\nshot " + dir / "x.png\n",
                           {"WHISKERHOUSE_DATA_DIR=" WH_TEST_DIR "/../assets"});
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
    EXPECT_EQ(r.out, "coin=7\n") << c.what;
    EXPECT_NE(r.err.find("line 4: shot: the drawing module " + module + " could not be loaded: "),
              std::string::npos)
        << c.what << "\n"
        << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png")) << c.what;
  }
}

}  // namespace

#endif  // WH_HAVE_RENDERER
