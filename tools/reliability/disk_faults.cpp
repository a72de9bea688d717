/*
 * Plays the game while its disk really fails and compares what the save holds with what the store
 * reported as written. run() builds the folder or mount, plays through the fault, closes the
 * session, checks the database and only then unmounts. FlushWatch is the shared record: each flush
 * adds its changes and outcome, and replaying the written ones gives the values the save must
 * hold. Positions in that list (mark, mark2) separate the phases, so they must be taken between
 * one phase and the next. The first failed check goes into the report and play continues, while an
 * exception ends the scenario.
 */
#include "disk_faults.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "files.h"
#include "journal.h"

namespace reliability {

const char* scenarioName(DiskScenario s) {
  switch (s) {
    case DiskScenario::FullDuringPlay:
      return "the disk fills up during play";
    case DiskScenario::ReadOnlyDuringPlay:
      return "the folder turns read-only during play";
    case DiskScenario::StartOnFullDisk:
      return "the game starts on a full disk";
    case DiskScenario::StartReadOnly:
      return "the game starts on a read-only folder";
  }
  return "?";
}

// For a skipped scenario `method` holds the reason, so the line reads "name (reason): skipped" and
// the counters, which mean nothing then, are left out.
std::string DiskFaultReport::summary() const {
  std::ostringstream o;
  o << scenario << " (" << method << "): ";
  if (skipped) return o.str() + "skipped";
  o << flushesBefore << " flushes written before, " << flushesRefused << " refused and "
    << flushesThrough << " written during the fault, " << failureLines << " log line(s); "
    << (fault.empty() ? "ok" : "FAULT: " + fault);
  return o.str();
}

namespace {

// Mounts made from here on vanish with this process.
bool privateMounts() {
  // The static makes this run once per process, so later scenarios share the one namespace. The &&
  // chain stops at the first refusal. MS_PRIVATE on the whole tree matters because a new namespace
  // can still share mount events with the old one.
  static const bool ok = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

bool sh(const std::string& cmd) {
  return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

// Every flush of every game of a session, with its outcome.
struct FlushWatch {
  std::vector<JournalEntry> entries;
  // The second callback writes to the last entry, so the outcome of a flush has to arrive before
  // the next flush begins. Both callbacks hold `this`, so the watch must outlive every store it is
  // attached to.
  void watch(rt::SaveStore& s) {
    s.setFlushObserver({[this](const rt::ValueMap& c) {
                          entries.push_back({c, {}});
                        },
                        [this](bool ok) {
                          entries.back().outcome =
                              ok ? JournalEntry::Outcome::Written : JournalEntry::Outcome::Failed;
                        }});
  }
  long count(JournalEntry::Outcome o, size_t from) const {
    long n = 0;
    for (size_t i = from; i < entries.size(); ++i) n += entries[i].outcome == o;
    return n;
  }
  // Replays the written flushes in order, so the latest written value of a key wins. With a=1
  // written and then a=2 refused, the result is a=1.
  rt::ValueMap durable() const {
    rt::ValueMap v;
    for (const auto& e : entries)
      if (e.outcome == JournalEntry::Outcome::Written) applyChanges(v, e.changes);
    return v;
  }
};

// Goes over the union of both key sets, so a key missing on either side counts as a difference.
// Values are compared as formatted text and only the first difference in key order is returned;
// empty means equal.
std::string differs(const rt::ValueMap& want, const rt::ValueMap& found) {
  std::set<std::string> keys;
  for (auto& kv : want) keys.insert(kv.first);
  for (auto& kv : found) keys.insert(kv.first);
  for (const auto& k : keys) {
    auto w = want.count(k) ? rt::formatValue(want.at(k)) : "unset";
    auto f = found.count(k) ? rt::formatValue(found.at(k)) : "unset";
    if (w != f) return k + " is " + f + " on disk, " + w + " expected";
  }
  return "";
}

// A short write counts as progress and is tried again. When a write fails the block is halved,
// 65536, 32768 and so on down to 1, and only a refused single byte ends the loop, so no free byte
// is left for the save.
void fill(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string block(65536, 'f');
  size_t size = block.size();
  while (fd >= 0) {
    ssize_t n = ::write(fd, block.data(), size);
    if (n > 0) continue;
    if (size == 1) break;
    size /= 2;  // the last few bytes too
  }
  if (fd >= 0) ::close(fd);
}

class Scenario {
 public:
  Scenario(DiskScenario which, const DiskFaultOptions& o)
      : which_(which), o_(o), work_(o.workDir, "wh-disk-"), player_(o.seed, {true, false}) {
    report_.scenario = scenarioName(which);
  }

  DiskFaultReport run() {
    try {
      if (prepare()) play();
    } catch (const std::exception& e) {
      report_.fault = std::string(e.what()) + "\n last inputs:\n" + player_.recent();
    }
    // The session goes first so that the game's connection is closed before the integrity check
    // opens the file, and so that its files are released before cleanup() unmounts the folder.
    session_.reset();
    if (!report_.skipped && std::filesystem::is_regular_file(dir_ + "/save.db") &&
        report_.fault.empty()) {
      if (std::string check = integrityCheck(dir_ + "/save.db"); check != "ok")
        report_.fault = "integrity_check at the end: " + check;
    }
    report_.stats = player_.stats();
    cleanup();
    return report_;
  }

 private:
  // Returns false so that prepare() can end with `return skip(...)`, which makes run() pass over
  // play().
  bool skip(const std::string& why) {
    report_.skipped = true;
    report_.method = why;
    return false;
  }

  // Makes the folder the game plays in.
  bool prepare() {
    disk_ = work_ / "disk";
    std::filesystem::create_directories(disk_);
    const bool mounts = privateMounts();
    if (which_ == DiskScenario::ReadOnlyDuringPlay) {
      if (!mounts) return skip("no mounts here (not root, or no mount namespace)");
      image_ = work_ / "disk.img";
      if (!sh("truncate -s 24M " + image_) || !sh("mkfs.ext4 -q -F " + image_) ||
          !sh("mount -o loop,errors=remount-ro " + image_ + " " + disk_))
        return skip("no loop device or ext4 here");
      report_.method =
          "an ext4 image on a loop device, turned read-only by the kernel's own "
          "error path (trigger_fs_error, errors=remount-ro) under the open save";
    } else if (which_ == DiskScenario::StartReadOnly) {
      if (!mounts || !sh("mount -t tmpfs -o size=8m tmpfs " + disk_))
        return skip("no mounts here (not root, or no mount namespace)");
      // The game plays through the bind mount, so only that view has to turn read-only later; the
      // tmpfs below it stays as it is.
      bind_ = work_ / "bind";
      std::filesystem::create_directories(bind_);
      if (!sh("mount --bind " + disk_ + " " + bind_)) return skip("no bind mounts here");
      report_.method = "a read-only bind mount of a tmpfs";
    } else if (mounts && sh("mount -t tmpfs -o size=4m tmpfs " + disk_)) {
      tmpfs_ = true;
      report_.method = "a 4 MiB tmpfs filled to its last byte";
    } else {
      report_.method = "RLIMIT_FSIZE at the save's present size (mounting was refused)";
    }
    // The save sits one level below the mount point, which keeps the filler file out of the game's
    // own folder.
    dir_ = (bind_.empty() ? disk_ : bind_) + "/save";
    return true;
  }

  // The game's process ends (a new one is opened by open()).
  void close() {
    // Keeps the clock of the ending run, so the next start continues from that time instead of
    // jumping back to the first start.
    if (session_) nowMs_ = session_->driver().clock().nowMs();
    session_.reset();
  }

  void open() {
    close();
    headless::DriverOptions d;
    d.dataDir = dir_;
    // Each start gets its own seed: with seed 1 the first run uses 2 and the next one 3. All runs
    // report to the same watch_, so durable() spans restarts.
    d.seed = o_.seed + static_cast<uint64_t>(++starts_);
    d.startMs = nowMs_;
    session_ =
        std::make_unique<Session>(d, [this](headless::Driver& dr) { watch_.watch(dr.store()); });
    session_->start();
  }

  void startFault() {
    switch (which_) {
      case DiskScenario::FullDuringPlay:
      case DiskScenario::StartOnFullDisk:
        if (tmpfs_) {
          fill(disk_ + "/filler");
        } else {
          // The limit holds for each file separately, so the largest of the three sizes is taken:
          // with 40 KiB and 200 KiB files it is 200 KiB, and the largest cannot grow. SIGXFSZ has
          // to be ignored, as its default action would kill the process instead of letting the
          // write fail.
          uintmax_t most = 0;
          for (const char* f : {"/save.db", "/save.db-wal", "/save.db-shm"}) {
            std::error_code ec;
            auto n = std::filesystem::file_size(dir_ + f, ec);
            if (!ec && n > most) most = n;
          }
          ::signal(SIGXFSZ, SIG_IGN);
          ::getrlimit(RLIMIT_FSIZE, &saved_);
          // Only the soft limit is lowered. The hard limit stays, so the saved value can be put
          // back without privileges.
          rlimit l = saved_;
          l.rlim_cur = most;
          ::setrlimit(RLIMIT_FSIZE, &l);
          limited_ = true;
        }
        break;
      case DiskScenario::ReadOnlyDuringPlay: {
        // The sysfs folder is named after the device without "/dev/", for example loop3 for
        // /dev/loop3.
        std::string loop = loopOf(disk_);
        std::ofstream("/sys/fs/ext4/" + loop + "/trigger_fs_error") << "reliability test";
        if (::access((disk_ + "/probe").c_str(), F_OK) == 0 || writable(disk_))
          throw std::runtime_error("the ext4 image did not turn read-only");
        break;
      }
      case DiskScenario::StartReadOnly:
        if (!sh("mount -o remount,ro,bind " + bind_))
          throw std::runtime_error("cannot make the bind mount read-only");
        if (writable(bind_)) throw std::runtime_error("the read-only bind mount takes writes");
        break;
    }
  }

  void endFault() {
    switch (which_) {
      case DiskScenario::FullDuringPlay:
      case DiskScenario::StartOnFullDisk:
        if (tmpfs_) std::filesystem::remove(disk_ + "/filler");
        if (limited_) {
          ::setrlimit(RLIMIT_FSIZE, &saved_);
          limited_ = false;
        }
        break;
      // The repair works on a copy because the old loop mount may still be in use after the lazy
      // unmount. The copy is mounted at the same path, so dir_ stays valid.
      case DiskScenario::ReadOnlyDuringPlay: {
        // What a person does after a disk error: check the disk and mount it again. The old
        // mount goes lazily, as the game may still hold its files.
        std::string fresh = work_ / "disk2.img";
        if (!sh("umount -l " + disk_) || !sh("cp " + image_ + " " + fresh))
          throw std::runtime_error("cannot take the read-only disk down");
        // The exit status is not tested, because e2fsck also returns non-zero when it has
        // corrected something. The mount that follows decides whether the disk is usable.
        std::system(("e2fsck -fy " + fresh + " >/dev/null 2>&1").c_str());
        if (!sh("mount -o loop " + fresh + " " + disk_))
          throw std::runtime_error("cannot mount the checked disk again");
        break;
      }
      case DiskScenario::StartReadOnly:
        if (!sh("mount -o remount,rw,bind " + bind_))
          throw std::runtime_error("cannot make the bind mount writable again");
        break;
    }
  }

  // Really creates a file, since permission bits say little to root, while a read-only mount
  // refuses root too.
  static bool writable(const std::string& dir) {
    std::string p = dir + "/.probe";
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(p.c_str());
    return true;
  }

  static std::string loopOf(const std::string& mountPoint) {
    std::ifstream in("/proc/self/mounts");
    std::string src, at, rest;
    while (in >> src >> at && std::getline(in, rest))
      if (at == mountPoint && src.starts_with("/dev/")) return src.substr(5);
    throw std::runtime_error("no loop device under " + mountPoint);
  }

  // Lines about failed writes; `unopened` tells whether the backend gave up opening the save.
  long failureLines(bool& unopened) {
    long n = 0;
    for (const auto& l : session_->driver().log().lines.take()) {
      if (l.find("could not write") != std::string::npos) ++n;
      if (l.find("playing on without saving") != std::string::npos) unopened = true;
    }
    return n;
  }

  // Keeps only the first failure, as later ones are often its consequences.
  void check(bool ok, const std::string& what) {
    if (!ok && report_.fault.empty()) report_.fault = what;
  }

  void play() {
    const bool atStart =
        which_ == DiskScenario::StartOnFullDisk || which_ == DiskScenario::StartReadOnly;
    open();
    player_.play(*session_, o_.inputsBefore);
    report_.flushesBefore = watch_.count(JournalEntry::Outcome::Written, 0);
    const rt::ValueMap before = watch_.durable();
    if (atStart) close();  // the fault comes before the next start

    startFault();
    // Taken after the old session is closed in the start scenarios, so flushes made while closing
    // do not count as made during the fault.
    size_t mark = watch_.entries.size();
    if (atStart) open();
    // Lines from before the fault must not be counted. In a start scenario the session is new and
    // its lines from opening are needed, as they can tell that the save was not opened.
    if (!atStart) session_->driver().log().lines.take();
    player_.play(*session_, o_.inputsDuring);
    report_.flushesRefused = watch_.count(JournalEntry::Outcome::Failed, mark);
    report_.flushesThrough = watch_.count(JournalEntry::Outcome::Written, mark);
    bool unopened = false;
    report_.failureLines = failureLines(unopened);
    if (unopened)
      report_.method += "; the save could not be opened, so that run played on without saving";
    rt::SaveStore& store = session_->driver().store();
    check(report_.flushesRefused > 0, "no flush was refused: the fault never bit");
    // Once for each run of refused flushes (a flush that fits the WAL's old space can still
    // get through between two runs).
    long runs = 0;
    // Counts the failed entries that begin a run. Failed, failed, written, failed gives 2; the
    // test for i == mark keeps the entry before the fault from joining the first run.
    for (size_t i = mark; i < watch_.entries.size(); ++i)
      runs += watch_.entries[i].outcome == JournalEntry::Outcome::Failed &&
              (i == mark || watch_.entries[i - 1].outcome != JournalEntry::Outcome::Failed);
    check(report_.failureLines == runs, "the failure was logged " +
                                            std::to_string(report_.failureLines) + " times for " +
                                            std::to_string(runs) + " run(s) of refused flushes");
    if (watch_.entries.size() > mark &&
        watch_.entries.back().outcome == JournalEntry::Outcome::Failed)
      check(store.hasPendingChanges(), "the refused changes are not kept in memory");
    std::set<std::string> refused;  // keys still held back when the fault ends
    // A written flush carries everything held back until then, so it empties the set. Failed {a},
    // written, failed {c} leaves only c.
    for (size_t i = mark; i < watch_.entries.size(); ++i) {
      if (watch_.entries[i].outcome == JournalEntry::Outcome::Written)
        refused.clear();
      else
        for (const auto& kv : watch_.entries[i].changes) refused.insert(kv.first);
    }

    endFault();
    // The save as the fault left it: whole flushes that were written, nothing else.
    std::string error;
    rt::ValueMap disk = readSaveFile(dir_ + "/save.db", &error);
    check(error.empty(), "reading the save after the fault: " + error);
    std::string d = differs(watch_.durable(), disk);
    check(d.empty(), "after the fault: " + d);
    if (atStart) {
      // Stricter than the check above: durable() would accept a flush that got through during the
      // fault, whereas here the save must still equal what the first run wrote.
      std::string b = differs(before, disk);
      check(b.empty(), "the save from before the fault changed: " + b);
    }
    if (std::string c = integrityCheck(dir_ + "/save.db"); c != "ok")
      check(false, "integrity_check after the fault: " + c);

    // A run that could not open its save never writes into it (that would mix a fresh
    // store's values into the old save): the next run reads it and goes on.
    if (unopened) {
      open();
      // The values held back were in the memory of the run that open() has just ended, so no later
      // flush can be expected to contain them.
      refused.clear();
    }
    // The first flush that succeeds again writes everything the fault held back.
    rt::SaveStore& live = session_->driver().store();
    size_t mark2 = watch_.entries.size();
    // Stops at the first written flush, so that memory and disk are compared before further inputs
    // change the values.
    for (long i = 0; i < o_.inputsAfter; ++i) {
      player_.step(*session_);
      if (watch_.count(JournalEntry::Outcome::Written, mark2) > 0) break;
    }
    bool wrote = watch_.count(JournalEntry::Outcome::Written, mark2) > 0;
    check(wrote, "no flush succeeded after the fault ended");
    if (wrote) {
      for (size_t i = mark2; i < watch_.entries.size(); ++i) {
        if (watch_.entries[i].outcome != JournalEntry::Outcome::Written) continue;
        for (const auto& k : refused)
          check(watch_.entries[i].changes.count(k) > 0,
                "the first flush after the fault left out " + k);
        break;
      }
      check(!live.hasPendingChanges(), "changes still pending after a flush succeeded");
      error.clear();
      disk = readSaveFile(dir_ + "/save.db", &error);
      d = differs(live.values(), disk);
      check(d.empty(), "after the next flush the save differs from memory: " + d);
    }
  }

  // Also runs after a skip or an exception, when endFault() may not have been reached. The mounts
  // must be gone before work_ removes its folder, and a failed umount is ignored.
  void cleanup() {
    if (limited_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    if (!bind_.empty()) sh("umount -l " + bind_);
    if (!image_.empty() || tmpfs_ || !bind_.empty()) sh("umount -l " + disk_);
  }

  DiskScenario which_;
  DiskFaultOptions o_;
  // Members are destroyed in reverse order, so session_ goes before watch_, which its store's
  // observer points to, and before the scratch folder.
  ScratchDir work_;
  RandomPlayer player_;
  FlushWatch watch_;
  std::unique_ptr<Session> session_;
  DiskFaultReport report_;
  std::string disk_, bind_, image_, dir_;
  bool tmpfs_ = false, limited_ = false;
  double nowMs_ = 1767225600000.0;
  int starts_ = 0;
  rlimit saved_{};
};

}  // namespace

DiskFaultReport runDiskFault(DiskScenario s, const DiskFaultOptions& options) {
  return Scenario(s, options).run();
}

}  // namespace reliability
