// The whole game on the headless backends, driven like a script.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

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
  void startToDecision() {
    run("start\ntick\nadvance 2.5\ntick\nadvance 3.5\ntick\ntick 23");
  }
};

}  // namespace testing_support
