// whiskerhouse-script run as its own process, as a user runs it: arguments with no shell in
// between, a script on its standard input, what it wrote collected.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace testing_support {

inline const std::string kScriptProgram = WH_BIN_DIR "/src/whiskerhouse-script";

struct Outcome {
  int status = -1;
  std::string out, err;
};

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `program` with `args`, `input` on its standard input and `env` ("NAME=value") added to its
// environment; its streams pass through files in `dir`.
inline Outcome runProgram(const TempDir& dir, const std::string& program,
                          std::vector<std::string> args, const std::string& input = "",
                          std::vector<std::string> env = {}) {
  const std::string in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
  std::ofstream(in, std::ios::binary) << input;
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int fds[] = {::open(in.c_str(), O_RDONLY),
                 ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                 ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
    for (int i = 0; i < 3; ++i) ::dup2(fds[i], i);
    for (auto& e : env) ::putenv(e.data());
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Outcome r;
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

// The driver of this build.
inline Outcome script(const TempDir& dir, std::vector<std::string> args,
                      const std::string& input = "") {
  return runProgram(dir, kScriptProgram, std::move(args), input);
}

}  // namespace testing_support
