// whiskerhouse-reliability: the long campaigns against the save (see docs/reliability.md).
//
//   whiskerhouse-reliability kill [--kills N] [--seed S] [--work DIR] [--verbose]
//                                 [--desktop WHISKERHOUSE [--min-delay-ms MS] [--max-delay-ms MS]]
//   whiskerhouse-reliability damaged [--inputs N] [--seeds K] [--every-key] [--only TEXT]
//                                    [--work DIR] [--write DIR]
//   whiskerhouse-reliability disk [--rounds N] [--seed S] [--work DIR]
//   whiskerhouse-reliability play [--inputs N] [--seed S] [--errands] [--data-dir DIR]
//   whiskerhouse-reliability kill-child --data-dir DIR --journal FILE --seed S   (internal)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "damaged_saves.h"
#include "disk_faults.h"
#include "kill_campaign.h"

namespace {

using namespace reliability;

// The words after the command name. value returns the word after the first match, so a repeated
// option keeps its first value and a name standing last gives the fallback. The following word is
// taken as it is, even if it looks like an option.
struct Args {
  std::vector<std::string> a;
  std::string value(const std::string& name, const std::string& fallback = "") const {
    for (size_t i = 0; i + 1 < a.size(); ++i)
      if (a[i] == name) return a[i + 1];
    return fallback;
  }
  bool flag(const std::string& name) const {
    for (const auto& x : a)
      if (x == name) return true;
    return false;
  }
};

// Uses the steady clock, so setting the system time during a long campaign does not change the
// result.
double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The link leads to the running program's own file on Linux. A failure gives an empty string
// instead of throwing.
std::string self() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

int kill(const Args& args) {
  KillOptions o;
  o.kills = std::stoi(args.value("--kills", "500"));
  o.seed = std::stoull(args.value("--seed", "1"));
  o.workDir = args.value("--work");
  // The child is this same program, started again with the kill-child command.
  o.child = self();
  o.verbose = args.flag("--verbose");
  // The desktop game plays by itself; its start alone (two splashes) takes about six seconds.
  o.desktop = args.value("--desktop");
  if (!o.desktop.empty()) {
    o.minDelayMs = 300;
    o.maxDelayMs = 20000;
  }
  // Read after the desktop defaults are set, so a delay given on the command line wins in both
  // modes, and one left out keeps the default of its mode.
  o.minDelayMs = std::stoi(args.value("--min-delay-ms", std::to_string(o.minDelayMs)));
  o.maxDelayMs = std::stoi(args.value("--max-delay-ms", std::to_string(o.maxDelayMs)));
  auto t0 = std::chrono::steady_clock::now();
  KillResult r = runKillCampaign(o);
  for (const auto& f : r.faults) std::printf("FAULT %s\n", f.c_str());
  std::printf("kill campaign%s, seed %llu: %s; %.0f s\n", o.desktop.empty() ? "" : " (desktop)",
              static_cast<unsigned long long>(o.seed), r.summary().c_str(), seconds(t0));
  // Status 1 means that faults were found; main returns 2 for a wrong command line.
  return r.faults.empty() ? 0 : 1;
}

// Each case plays in a child process of its own, so a crash names its case and the rest go on.
int damaged(const Args& args) {
  const long inputs = std::stol(args.value("--inputs", "2000"));
  const int seeds = std::stoi(args.value("--seeds", "1"));
  const std::string only = args.value("--only");
  const std::string work = args.value("--work");
  std::vector<DamagedCase> cases = damagedCases(args.flag("--every-key"));
  // With --write nothing is played: each case gets a numbered folder in list order, 0000 first,
  // and a CASE file inside holds its name.
  if (std::string out = args.value("--write"); !out.empty()) {
    // The corpus as folders, to look at or to start the game on by hand.
    int n = 0;
    for (const auto& c : cases) {
      char name[32];
      std::snprintf(name, sizeof name, "%04d", n++);
      std::string dir = out + "/" + name;
      std::filesystem::create_directories(dir);
      c.write(dir);
      std::FILE* f = std::fopen((dir + "/CASE").c_str(), "w");
      if (f) {
        std::fprintf(f, "%s\n", c.name.c_str());
        std::fclose(f);
      }
    }
    std::printf("wrote %d damaged saves under %s\n", n, out.c_str());
    return 0;
  }
  auto t0 = std::chrono::steady_clock::now();
  // At least one job is needed. With 0 the wait for a free place below would hold even with no
  // child running, and reap would have nothing to collect.
  const int jobs = std::max(1, std::stoi(args.value("--jobs", "1")));
  int ran = 0, failed = 0, aside = 0;
  PlayStats total;
  struct Running {
    const DamagedCase* c;
    int seed;
    int fd;
  };
  // Maps each child's pid to its case, its seed number and the read end of its pipe, so that reap
  // can tell which run ended whatever the order.
  std::map<pid_t, Running> running;
  // Reaps one child (a child writes its whole report, far below a pipe's buffer, then exits).
  auto reap = [&] {
    int status = 0;
    // Blocks until some child ends. Its report is still in the pipe after it has exited, so
    // reading comes afterwards.
    pid_t pid = ::wait(&status);
    auto it = running.find(pid);
    if (it == running.end()) return;
    Running r = it->second;
    running.erase(it);
    std::string msg;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(r.fd, buf, sizeof buf)) > 0) msg.append(buf, static_cast<size_t>(n));
    ::close(r.fd);
    // A report looks like A2000 86400.0 3 150, then a line break and the fault text. The letter is
    // A when the save was set aside and K otherwise.
    if (!msg.empty() && msg[0] == 'A') ++aside;
    long in = 0, restarts = 0, taps = 0;
    double sim = 0;
    // Starts after the letter. A child that crashed before writing leaves msg empty, so nothing is
    // parsed and the totals grow by zero.
    std::sscanf(msg.c_str() + (msg.empty() ? 0 : 1), "%ld %lf %ld %ld", &in, &sim, &restarts,
                &taps);
    total.inputs += in;
    total.simulatedSeconds += sim;
    total.restarts += restarts;
    total.taps += taps;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++failed;
      size_t nl = msg.find('\n');
      // A signal is named first, since such a child may have left no report. Otherwise the reason
      // is the text after the first line break, or a question mark when there is none.
      std::string why = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                        : nl == std::string::npos ? std::string("?")
                                                  : msg.substr(nl + 1);
      std::printf("FAULT [%s] seed %d: %s\n", r.c->name.c_str(), r.seed, why.c_str());
      std::fflush(stdout);
    }
  };
  for (const auto& c : cases) {
    if (!only.empty() && c.name.find(only) == std::string::npos) continue;
    for (int s = 1; s <= seeds; ++s) {
      while (static_cast<int>(running.size()) >= jobs) reap();
      int pipeFd[2];
      if (::pipe(pipeFd) != 0) return 2;
      // ran counts the runs started before this one: seed number 2 after five runs gives 2000006 +
      // 5 = 2000011. The same case therefore gets another seed when --only, --seeds or --every-key
      // change its place in the order.
      const uint64_t seed = static_cast<uint64_t>(s) * 1000003ULL + static_cast<uint64_t>(ran);
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(pipeFd[0]);
        // Runs in the child, which sends one report and leaves through _exit. That skips the
        // output buffers inherited from the parent, so text waiting there is not printed twice.
        CaseResult r = playDamagedCase(c, seed, inputs, work);
        std::string msg = (r.setAside ? "A" : "K") + std::to_string(r.stats.inputs) + " " +
                          std::to_string(r.stats.simulatedSeconds) + " " +
                          std::to_string(r.stats.restarts) + " " + std::to_string(r.stats.taps) +
                          "\n" + r.fault;
        (void)!::write(pipeFd[1], msg.data(), msg.size());
        ::_exit(r.fault.empty() ? 0 : 1);
      }
      ::close(pipeFd[1]);
      // The parent has closed its write end by now, so children forked later do not inherit it and
      // the read loop in reap meets the end of the pipe once this child is gone.
      running[pid] = {&c, s, pipeFd[0]};
      ++ran;
    }
  }
  while (!running.empty()) reap();
  std::printf(
      "damaged saves: %d runs of %zu cases x %d seeds, %d faults, %d moved aside; %ld "
      "inputs (%ld taps, %ld restarts), %.0f simulated days; %.0f s\n",
      ran, cases.size(), seeds, failed, aside, total.inputs, total.taps, total.restarts,
      total.simulatedSeconds / 86400.0, seconds(t0));
  return failed ? 1 : 0;
}

// Random play on a fresh save, to see how far it gets: screens reached, classes tapped.
int play(const Args& args) {
  headless::DriverOptions o;
  o.seed = std::stoull(args.value("--seed", "1"));
  // Set only when given, so the driver's own default folder stays in use otherwise.
  if (std::string d = args.value("--data-dir"); !d.empty()) o.dataDir = d;
  Session s(o);
  s.start();
  // The session and the player share the seed, so a run can be repeated with the same --seed,
  // --inputs and --errands on an equal save.
  RandomPlayer p(o.seed, PlayerOptions{.errands = args.flag("--errands")});
  p.play(s, std::stol(args.value("--inputs", "2000")));
  std::printf("%s\nscreens:", p.stats().summary().c_str());
  for (const auto& x : p.stats().screens) std::printf(" %s", x.c_str());
  std::printf("\ntapped:");
  for (const auto& x : p.stats().tapped) std::printf(" %s", x.c_str());
  std::printf("\n");
  return 0;
}

int disk(const Args& args) {
  const int rounds = std::stoi(args.value("--rounds", "1"));
  const uint64_t seed = std::stoull(args.value("--seed", "1"));
  int faults = 0;
  for (int r = 0; r < rounds; ++r) {
    for (DiskScenario s : {DiskScenario::FullDuringPlay, DiskScenario::ReadOnlyDuringPlay,
                           DiskScenario::StartOnFullDisk, DiskScenario::StartReadOnly}) {
      DiskFaultOptions o;
      o.workDir = args.value("--work");
      // The four scenarios of a round share one seed, and rounds lie 7919 apart: with --seed 1 the
      // third round uses 1 + 2 * 7919 = 15839.
      o.seed = seed + static_cast<uint64_t>(r) * 7919;
      DiskFaultReport rep = runDiskFault(s, o);
      // Adds 1 for a report with a fault text and 0 for an empty one.
      faults += !rep.fault.empty();
      std::printf("round %d: %s; %s\n", r, rep.summary().c_str(), rep.stats.summary().c_str());
      std::fflush(stdout);
    }
  }
  std::printf("disk faults: %d rounds, %d faults\n", rounds, faults);
  return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The words from argv + 2 on are taken below, so a command name has to be there first.
  if (argc < 2) {
    std::fprintf(stderr, "usage: whiskerhouse-reliability kill|damaged|disk [options]\n");
    return 2;
  }
  Args args{std::vector<std::string>(argv + 2, argv + argc)};
  std::string cmd = argv[1];
  // The headless child of a kill campaign enters here. It comes back only with the status of a
  // fault, which then becomes the exit status.
  if (cmd == "kill-child")
    return killChild(args.value("--data-dir"), args.value("--journal"),
                     std::stoull(args.value("--seed", "1")));
  if (cmd == "kill") return kill(args);
  if (cmd == "damaged") return damaged(args);
  if (cmd == "disk") return disk(args);
  if (cmd == "play") return play(args);
  std::fprintf(stderr, "whiskerhouse-reliability: unknown command %s\n", cmd.c_str());
  return 2;
}
