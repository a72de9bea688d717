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
    o.startMs = 1767225600000.0 + static_cast<double>(seed % 1000) * 86400000.0;
    Session session(o, [&](headless::Driver& d) { writer.watch(d.store()); });
    session.start();
    RandomPlayer player(seed * 7919 + 1, PlayerOptions{.errands = true});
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
  while (::nanosleep(&t, &t) != 0) {
  }
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isPurchase(const rt::ValueMap& c) {
  if (!c.count("coin")) return false;
  for (const char* k : {"dai2", "dai3", "dai4", "dai5", "dai6", "esa"})
    if (c.count(k)) return true;
  return false;
}

bool isNewGame(const rt::ValueMap& c) {
  for (const char* k : {"itemList", "itemRlist", "ftori1", "ftori6", "coin", "room", "dai", "week",
                        "c2love", "c4cat", "cat3time", "item12time", "nora4time"})
    if (!c.count(k)) return false;
  return true;
}

}  // namespace

KillResult runKillCampaign(const KillOptions& options) {
  KillResult result;
  ScratchDir work(options.workDir, "wh-kill-");
  const std::string data = work / "save";
  const std::string journal = work / "journal";
  const std::string errors = work / "child.err";
  // A copy of the child, so that a rebuild during a long campaign cannot pull it away.
  const std::string child = work / "child";
  std::filesystem::copy_file(options.child, child);
  std::mt19937_64 rng(options.seed);
  std::uniform_int_distribution<int> delay(options.minDelayMs, options.maxDelayMs);
  rt::ValueMap base;

  for (int round = 0; round < options.kills; ++round) {
    const std::string where =
        "round " + std::to_string(round) + " (campaign seed " + std::to_string(options.seed) + ")";
    auto fault = [&](const std::string& what) { result.faults.push_back(where + ": " + what); };
    if (round == 0 || std::uniform_real_distribution<double>(0, 1)(rng) < options.freshShare) {
      std::filesystem::remove_all(data);
      base.clear();
      ++result.fresh;
    }
    std::filesystem::remove(journal);
    const uint64_t childSeed = rng();
    const std::string seedText = std::to_string(childSeed % 1000000007ULL);

    pid_t pid = ::fork();
    if (pid < 0) {
      fault("fork failed");
      break;
    }
    if (pid == 0) {
      int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        ::dup2(fd, 2);
        ::dup2(fd, 1);
      }
      ::execl(child.c_str(), child.c_str(), "kill-child", "--data-dir", data.c_str(), "--journal",
              journal.c_str(), "--seed", seedText.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    sleepMs(delay(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++result.kills;
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      fault("the child ended by itself (status " + std::to_string(status) +
            "): " + readAll(errors));
      std::filesystem::remove_all(data);
      base.clear();
      continue;
    }

    // The save as the next start finds it.
    if (auto aside = movedAside(data); !aside.empty()) fault("moved aside: " + aside[0]);
    if (std::filesystem::exists(data + "/save.db")) {
      if (std::string check = integrityCheck(data + "/save.db"); check != "ok")
        fault("integrity_check: " + check);
    }
    std::vector<std::string> log;
    rt::ValueMap found = loadSave(data, &log);
    if (!log.empty()) fault("opening logged: " + log[0]);
    if (auto aside = movedAside(data); !aside.empty()) fault("opening moved it aside");

    std::vector<JournalEntry> entries;
    try {
      entries = readJournal(journal);
    } catch (const std::exception& e) {
      fault(e.what());
    }
    for (const auto& e : entries) {
      ++result.flushes;
      if (e.changes.size() > 1) ++result.multiKeyFlushes;
      if (isPurchase(e.changes)) ++result.purchaseFlushes;
      if (isNewGame(e.changes)) ++result.newGameFlushes;
      if (e.outcome == JournalEntry::Outcome::Failed) ++result.failedFlushes;
    }
    JournalCheck check = checkAgainstJournal(base, entries, found);
    if (!check.ok) fault("the save is no prefix of the journal: " + check.fault);
    if (check.lastInFlight) {
      ++result.inFlight;
      if (check.lastApplied) ++result.inFlightApplied;
      if (entries.back().changes.size() > 1) ++result.inFlightMultiKey;
    }
    if (options.verbose)
      std::cerr << where << ": " << entries.size() << " flushes, "
                << (check.lastInFlight
                        ? check.lastApplied ? "last in flight, held" : "last in flight, not held"
                        : "all done")
                << (check.ok ? "" : " FAULT") << "\n";
    base = std::move(found);
  }
  return result;
}

}  // namespace reliability
