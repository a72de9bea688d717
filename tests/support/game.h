// The whole game on the headless backends, driven like a script.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/newGameMc.h"
#include "headless/driver.h"

namespace testing_support {

struct Game {
  headless::Driver d;

  explicit Game(headless::DriverOptions o = {}) : d(std::move(o)) {}

  std::vector<std::string> run(const std::string& lines) { return d.script(lines); }
  std::string one(const std::string& line) {
    auto out = d.run(line);
    return out.empty() ? "" : out.front();
  }
  // The listing of a "since the last query" command, without its closing "end".
  std::vector<std::string> listing(const std::string& cmd) {
    auto out = d.run(cmd);
    if (!out.empty() && out.back() == "end") out.pop_back();
    return out;
  }
  std::string rootLabel() { return std::string(d.stage().root()->currentLabel()); }
  int rootFrame() { return d.stage().root()->currentFrame(); }

  // From start to the title's decision: both splashes, then the title's 23 picture frames.
  void startToDecision() { run("start\ntick\nadvance 2.5\ntick\nadvance 3.5\ntick\ntick 23"); }

  // A returning player with a new game's values, in the house on room `room`; `extra` are
  // more store lines (set KEY VALUE) written before the start.
  void startInHouse(int room = 3, const std::string& extra = "") {
    wh::newGameMc::writeNewGame(d.store());
    d.store().set("ft", true);
    d.store().set("upd", 3);
    d.store().set("room", room);
    d.store().flush();
    run(extra);
    startToDecision();
    EXPECT_EQ(rootLabel(), "game");
  }
  int propInt(const std::string& path, const std::string& name) {
    auto v = d.clip(path).property(name);
    EXPECT_TRUE(v.has_value()) << path << " " << name;
    return v ? v->asInt() : -1;
  }
  int frameOf(const std::string& path) { return d.clip(path).currentFrame(); }
  bool visible(const std::string& path) { return d.clip(path).visible(); }
};

}  // namespace testing_support
