// whiskerhouse-script: the game without a window, driven by a line-based script.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "headless/driver.h"

namespace {

int usage(const char* why) {
  if (why) std::fprintf(stderr, "whiskerhouse-script: %s\n", why);
  std::fprintf(stderr,
               "usage: whiskerhouse-script [--data-dir DIR] [--seed N] [--start-ms MS] [FILE]\n"
               "Runs the headless game from FILE or standard input, one command a line.\n");
  return 2;
}

bool parseNumber(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end && *end == '\0' && end != s;
}

}  // namespace

int main(int argc, char** argv) {
  headless::DriverOptions options;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      usage(nullptr);
      return 0;
    } else if (a == "--data-dir") {
      const char* v = value();
      if (!v) return usage("--data-dir needs a folder");
      options.dataDir = v;
    } else if (a == "--seed") {
      const char* v = value();
      double n;
      if (!v || !parseNumber(v, n) || n < 0) return usage("--seed needs a whole number");
      options.seed = static_cast<uint64_t>(n);
    } else if (a == "--start-ms") {
      const char* v = value();
      double n;
      // Within the clock's range (strtod also reads "inf" and "nan").
      if (!v || !parseNumber(v, n) || !(std::fabs(n) <= 1e18))
        return usage("--start-ms needs milliseconds");
      options.startMs = n;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return usage(("unknown option " + a).c_str());
    } else if (!file) {
      file = argv[i];
    } else {
      return usage("only one script file");
    }
  }

  std::ifstream fin;
  std::istream* in = &std::cin;
  if (file && std::strcmp(file, "-") != 0) {
    fin.open(file);
    if (!fin) {
      std::fprintf(stderr, "whiskerhouse-script: cannot read %s\n", file);
      return 2;
    }
    in = &fin;
  }

  try {
    headless::Driver driver(options);
    std::string line;
    int n = 0;
    while (std::getline(*in, line)) {
      ++n;
      try {
        for (const auto& out : driver.run(line)) std::cout << out << '\n';
      } catch (const headless::ScriptError& e) {
        std::cout.flush();
        std::fprintf(stderr, "whiskerhouse-script: line %d: %s\n", n, e.what());
        return 2;
      } catch (const rt::Failure& e) {
        std::cout.flush();
        std::fprintf(stderr, "whiskerhouse-script: line %d: game fault: %s\n", n, e.what());
        return 3;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "whiskerhouse-script: %s\n", e.what());
    return 1;
  }
  return 0;
}
