/*
 * Runs the rounds of a campaign: each forks a child that plays on a save, kills it after a random
 * delay and compares what is left with the child's journal. The save is judged twice, from a copy
 * of its files and then through a real start on the originals. The values that start loaded become
 * the base of the next round, so one save can live through many kills until a round begins on an
 * empty folder. killChild is the other side, run inside the headless child.
 */
#include "kill_campaign.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "files.h"
#include "journal.h"
#include "random_play.h"

namespace reliability {

std::string KillResult::summary() const {
  char buf[600];
  std::snprintf(buf, sizeof buf,
                "%d kills (%d on a fresh folder), %zu faults; %ld flushes journaled (%ld of "
                "several keys, %ld purchases, %ld whole new games, %ld refused); %d kills "
                "inside a flush (%d of several keys), the save held %d of those flushes and "
                "none of the other %d",
                kills, fresh, faults.size(), flushes, multiKeyFlushes, purchaseFlushes,
                newGameFlushes, failedFlushes, inFlight, inFlightMultiKey, inFlightApplied,
                inFlight - inFlightApplied);
  return buf;
}

int killChild(const std::string& dataDir, const std::string& journal, uint64_t seed) {
  try {
    JournalWriter writer(journal);
    headless::DriverOptions o;
    o.dataDir = dataDir;
    o.seed = seed;
    // The seed moves the first day by 0 to 999 whole days of 86400000 ms: seed 1234 starts 234
    // days later than seed 0.
    o.startMs = 1767225600000.0 + static_cast<double>(seed % 1000) * 86400000.0;
    // The session calls this for each driver it opens, so the stores made by restarts are
    // journaled in the same file as the first.
    Session session(o, [&](headless::Driver& d) { writer.watch(d.store()); });
    session.start();
    RandomPlayer player(seed * 7919 + 1, PlayerOptions{.errands = true});
    // The loop has no way out of its own. The code after it is reached only by an exception, and
    // status 3 then tells the parent that the child was not killed.
    for (;;) player.step(session);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kill child (seed %llu): %s\n", static_cast<unsigned long long>(seed),
                 e.what());
    return 3;
  }
}

namespace {

void sleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  // When a signal cuts the sleep short, nanosleep leaves the remaining time in t, so the next turn
  // sleeps only the rest. 1500 ms becomes 1 s and 500000000 ns.
  while (::nanosleep(&t, &t) != 0) {
  }
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks at which keys the flush changed, not at their values.
bool isPurchase(const rt::ValueMap& c) {
  if (!c.count("coin")) return false;
  for (const char* k : {"dai2", "dai3", "dai4", "dai5", "dai6", "esa"})
    if (c.count(k)) return true;
  return false;
}

bool isNewGame(const rt::ValueMap& c) {
  // All thirteen keys must be in the one flush; the first that is missing settles it.
  for (const char* k : {"itemList", "itemRlist", "ftori1", "ftori6", "coin", "room", "dai", "week",
                        "c2love", "c4cat", "cat3time", "item12time", "nora4time"})
    if (!c.count(k)) return false;
  return true;
}

}  // namespace

StartFound gameStart(const std::string& dataDir) {
  headless::DriverOptions o;
  o.dataDir = dataDir;
  // Building the driver is enough to open the store; the game itself is not started. The result
  // holds its own values, so it outlives the driver, which is destroyed on return.
  headless::Driver next(o);
  return {next.store().values(), next.log().lines.take()};
}

SaveCheck checkKilledSave(const std::string& dataDir, const std::string& copyDir,
                          const rt::ValueMap& base, const std::vector<JournalEntry>& entries,
                          const NextStart& start) {
  // Faults are collected and the checks go on, so one broken save can report several. The order
  // matters: what needs the files as the child left them comes before the start, which may change
  // them.
  SaveCheck c;
  auto fault = [&](const std::string& what) { c.faults.push_back(what); };
  if (auto aside = movedAside(dataDir); !aside.empty()) fault("moved aside: " + aside[0]);

  // The copy: what the files hold, read without a checkpoint or a WAL deleted.
  const auto left = saveFileBytes(dataDir);
  copySaveFiles(dataDir, copyDir);
  // Stays empty when there is no save.db. That is correct for a child killed before its first
  // commit on an empty folder, and a fault when the base or a written flush says otherwise.
  rt::ValueMap onDisk;
  std::string readError;
  if (std::filesystem::exists(copyDir + "/save.db")) {
    if (std::string check = integrityCheck(copyDir + "/save.db", true); check != "ok")
      fault("integrity_check: " + check);
    onDisk = readSaveFile(copyDir + "/save.db", &readError);
  }
  JournalCheck fromCopy = checkAgainstJournal(base, entries, onDisk);
  if (!fromCopy.ok)
    fault("the files hold no prefix of the journal: " + fromCopy.fault +
          (readError.empty() ? "" : " (reading them: " + readError + ")"));

  // The next start, on the originals.
  if (saveFileBytes(dataDir) != left) fault("the save's files changed before the next start");
  StartFound found = start(dataDir);
  if (!found.log.empty()) fault("opening logged: " + found.log[0]);
  if (auto aside = movedAside(dataDir); !aside.empty()) fault("opening moved it aside");
  // This result, not the one from the copy, is returned and feeds the campaign's counts of flushes
  // in flight.
  c.journal = checkAgainstJournal(base, entries, found.values);
  if (!c.journal.ok) fault("the start loaded no prefix of the journal: " + c.journal.fault);
  // Both views can match the journal and still disagree, one with the open last flush and one
  // without it, so they are also compared with each other.
  if (std::string d = firstDifference(onDisk, found.values); !d.empty())
    fault("the start loaded other values than the files hold: " + d);
  c.loaded = std::move(found.values);
  return c;
}

KillResult runKillCampaign(const KillOptions& options) {
  KillResult result;
  ScratchDir work(options.workDir, "wh-kill-");
  const bool desktop = !options.desktop.empty();
  // The desktop keeps its save in the per-user data folder of its application id.
  const std::string xdg = work / "xdg", home = work / "home";
  // For the desktop this must be the folder the child derives from the XDG_DATA_HOME set below, or
  // the parent would check a folder the game does not use.
  const std::string data = desktop ? xdg + "/whiskerhouse" : work / "save";
  const std::string copy = work / "copy";
  const std::string journal = work / "journal";
  const std::string errors = work / "child.err";
  // A copy of the child, so that a rebuild during a long campaign cannot pull it away.
  const std::string child = work / "child";
  std::filesystem::copy_file(desktop ? options.desktop : options.child, child);
  if (desktop) std::filesystem::create_directories(home);
  std::mt19937_64 rng(options.seed);
  std::uniform_int_distribution<int> delay(options.minDelayMs, options.maxDelayMs);
  rt::ValueMap base;

  for (int round = 0; round < options.kills; ++round) {
    const std::string where =
        "round " + std::to_string(round) + " (campaign seed " + std::to_string(options.seed) + ")";
    auto fault = [&](const std::string& what) { result.faults.push_back(where + ": " + what); };
    // The first round is fresh whatever the share says. The folder and base are emptied together,
    // since base must describe what the folder holds when the child starts.
    if (round == 0 || std::uniform_real_distribution<double>(0, 1)(rng) < options.freshShare) {
      std::filesystem::remove_all(data);
      base.clear();
      ++result.fresh;
    }
    // The writer appends, and base already contains the flushes of the last round. Left in place,
    // old lines would be replayed on top of it.
    std::filesystem::remove(journal);
    const uint64_t childSeed = rng();
    // The child gets this reduced number, not childSeed. The campaign seed fixes the seeds and the
    // delays, but where in the play a kill lands still depends on timing.
    const std::string seedText = std::to_string(childSeed % 1000000007ULL);

    pid_t pid = ::fork();
    if (pid < 0) {
      fault("fork failed");
      break;
    }
    if (pid == 0) {
      // The child's output goes to a file so that the parent can quote it when the child ends
      // early. Truncating keeps only this round's text.
      int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        ::dup2(fd, 2);
        ::dup2(fd, 1);
      }
      if (desktop) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        ::setenv("HOME", home.c_str(), 1);
        ::execl(child.c_str(), child.c_str(), "--autoplay", seedText.c_str(), "--journal",
                journal.c_str(), static_cast<char*>(nullptr));
      } else {
        ::execl(child.c_str(), child.c_str(), "kill-child", "--data-dir", data.c_str(), "--journal",
                journal.c_str(), "--seed", seedText.c_str(), static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    // The delay runs from the fork, so the program's own start-up is part of it.
    sleepMs(delay(rng));
    ::kill(pid, SIGKILL);
    // Once the wait returns the child is gone, so nothing writes the save or the journal while
    // they are read below.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++result.kills;
    // A child that ended earlier stays a zombie until the wait, so the kill does not change its
    // status. The raw status is printed: exit 3 shows as 768, and a failed exec, which exits with
    // 127, as 32512.
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      fault("the child ended by itself (status " + std::to_string(status) +
            "): " + readAll(errors));
      // This round's journal is not checked, so what the save should hold is unknown. Emptying
      // both the folder and base lets the next round start from a known state.
      std::filesystem::remove_all(data);
      base.clear();
      continue;
    }

    std::vector<JournalEntry> entries;
    try {
      entries = readJournal(journal);
    } catch (const std::exception& e) {
      // entries stays empty after a bad journal, and the check below then compares the save with
      // base alone.
      fault(e.what());
    }
    for (const auto& e : entries) {
      ++result.flushes;
      if (e.changes.size() > 1) ++result.multiKeyFlushes;
      if (isPurchase(e.changes)) ++result.purchaseFlushes;
      if (isNewGame(e.changes)) ++result.newGameFlushes;
      if (e.outcome == JournalEntry::Outcome::Failed) ++result.failedFlushes;
    }
    SaveCheck check = checkKilledSave(data, copy, base, entries);
    for (const auto& f : check.faults) fault(f);
    if (check.journal.lastInFlight) {
      ++result.inFlight;
      if (check.journal.lastApplied) ++result.inFlightApplied;
      // lastInFlight is set only when there is an entry, so back() has one to return.
      if (entries.back().changes.size() > 1) ++result.inFlightMultiKey;
    }
    if (options.verbose)
      std::cerr << where << ": " << entries.size() << " flushes, "
                << (check.journal.lastInFlight ? check.journal.lastApplied
                                                     ? "last in flight, held"
                                                     : "last in flight, not held"
                                               : "all done")
                << (check.faults.empty() ? "" : " FAULT") << "\n";
    // Taken even after faults, so the next round is judged from what the save now holds and does
    // not report the same difference again.
    base = std::move(check.loaded);
  }
  return result;
}

}  // namespace reliability
