// whiskerhouse-script: the game without a window, driven by a line-based script.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "headless/driver.h"

namespace {

// A null `why` prints the usage text alone, for --help. The 2 is returned so that main can pass an
// option error straight on as its exit code.
int usage(const char* why) {
  if (why) std::fprintf(stderr, "whiskerhouse-script: %s\n", why);
  std::fprintf(stderr,
               "usage: whiskerhouse-script [--data-dir DIR] [--seed N] [--start-ms MS] [FILE]\n"
               "Runs the headless game from FILE or standard input, one command a line.\n");
  return 2;
}

// The whole text, nothing before or after (no spaces, no sign on a seed).
template <typename T>
bool parseWhole(std::string_view s, T& out) {
  // "12x" parses as 12 but leaves p short of the end, so it is refused. `out` may have been
  // written by then: don't use it after false.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// In bytes; main's error message names this limit as 1 MiB, so change both together.
constexpr size_t kMaxLine = 1 << 20;

enum class Read { Line, End, TooLong };

// One line without its newline (or its CRLF's \r), never holding more than kMaxLine bytes.
Read readLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* sb = in.rdbuf();
  bool any = false;
  for (;;) {
    int c = sb->sbumpc();
    // A last line without a newline still counts, and an empty line is a Line, not the End.
    if (c == std::char_traits<char>::eof()) return any ? Read::Line : Read::End;
    any = true;
    if (c == '\n') break;
    // With kMaxLine bytes and a \r held, the \n still gets its turn and the \r is dropped below.
    // Returning here leaves the rest of the line unread, so the caller must stop.
    if (line.size() > kMaxLine) return Read::TooLong;  // one over: room for a CRLF's \r
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() > kMaxLine ? Read::TooLong : Read::Line;
}

}  // namespace

int main(int argc, char** argv) {
  headless::DriverOptions options;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on, so the loop skips the value. The next argument is taken even when it starts with
    // a dash: "--seed -1" fails as a bad number, not as an unknown option.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      usage(nullptr);
      return 0;
    } else if (a == "--data-dir") {
      const char* v = value();
      if (!v) return usage("--data-dir needs a folder");
      std::error_code ec;
      // A path that does not exist yet passes; only something there that is not a folder is
      // refused.
      if (std::filesystem::exists(v, ec) && !std::filesystem::is_directory(v, ec))
        return usage((std::string("--data-dir ") + v + " is not a folder").c_str());
      options.dataDir = v;
    } else if (a == "--seed") {
      const char* v = value();
      if (!v || !parseWhole(v, options.seed))
        return usage("--seed needs a whole number from 0 to 18446744073709551615");
    } else if (a == "--start-ms") {
      const char* v = value();
      // The test below is a negated <= because every comparison with NaN is false: NaN is refused
      // along with inf.
      double n = 0;
      // Within the clock's range, as `advance` keeps it (from_chars also reads "inf", "nan").
      if (!v || !parseWhole(v, n) || !(std::fabs(n) <= 1e18))
        return usage("--start-ms needs milliseconds from -1e18 to 1e18");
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
  // No file, or "-", leaves `in` on standard input.
  if (file && std::strcmp(file, "-") != 0) {
    std::error_code ec;
    // On Linux opening a folder for reading can succeed, and the trouble would show only at the
    // first read.
    if (std::filesystem::is_directory(file, ec)) {
      std::fprintf(stderr, "whiskerhouse-script: %s is a folder, not a script\n", file);
      return 2;
    }
    fin.open(file, std::ios::binary);
    if (!fin) {
      std::fprintf(stderr, "whiskerhouse-script: cannot read %s\n", file);
      return 2;
    }
    in = &fin;
  }

  // Exit codes: 0 at the end of the script, 2 for a wrong script or option, 3 for a game fault, 1
  // for any other exception.
  try {
    headless::Driver driver(options);
    std::string line;
    long n = 0;
    for (;;) {
      Read r = readLine(*in, line);
      if (r == Read::End) break;
      ++n;
      if (r == Read::TooLong) {
        std::cout.flush();
        std::fprintf(stderr, "whiskerhouse-script: line %ld: longer than 1 MiB\n", n);
        return 2;
      }
      try {
        for (const auto& out : driver.run(line)) std::cout << out << '\n';
      } catch (const headless::ScriptError& e) {
        // Answers already printed go out before the error, keeping their order when both streams
        // share one terminal or file.
        std::cout.flush();
        std::fprintf(stderr, "whiskerhouse-script: line %ld: %s\n", n,
                     headless::printable(e.what()).c_str());
        return 2;
      } catch (const rt::Failure& e) {
        std::cout.flush();
        std::fprintf(stderr, "whiskerhouse-script: line %ld: game fault: %s\n", n,
                     headless::printable(e.what()).c_str());
        return 3;
      }
    }
  } catch (const headless::ScriptError& e) {  // the save is another running game's
    std::fprintf(stderr, "whiskerhouse-script: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "whiskerhouse-script: %s\n", e.what());
    return 1;
  }
  return 0;
}
