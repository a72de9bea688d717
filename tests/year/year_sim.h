// A simulated year (or week) of random play on the headless game, checking the house's
// promises after every step.
//
// The player is random but plausible: a few sessions a day, each tens of inputs a few seconds
// apart; between sessions the app is behind for minutes to hours, sometimes killed there. A
// tap goes through hit testing at a point of a tap target that is on screen (the Stage's
// tapTargets), so only what a finger can reach is touched. Screens are visited through the
// game menu, each trip made three times so the handlers after a wander can be held to those
// after a plain visit. Now and then the device clock jumps forward by days or back by hours.
//
// Every input is a script line, and every line run is written to the trace: a fault comes
// with the script that reproduces it (whiskerhouse-script --seed N --data-dir DIR trace).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "headless/driver.h"
#include "runtime/stage.h"

namespace year {

struct Options {
  double days = 7;  // simulated days of clock, forward
  uint64_t seed = 1;
  std::string dataDir;    // the save's folder; empty: a fresh temporary one, removed after
  std::string assetDir;   // empty: the build's assets
  std::string tracePath;  // empty: keep only the last lines for fault reports
};

struct Figures {
  long steps = 0, taps = 0, tapsUnreachable = 0, anywhereTaps = 0, swipes = 0, rollOuts = 0;
  long backKeys = 0, backgrounds = 0, restarts = 0, quits = 0, sessions = 0, reports = 0;
  long forwardJumps = 0, backJumps = 0, ticks = 0, lines = 0, windowChecks = 0;
  long handlerChecks = 0;
  std::map<std::string, long> trips;        // screen label: trips made there and back
  std::map<std::string, long> tappedKinds;  // tap target name: taps
  double simulatedDays = 0;
  size_t maxClips = 0, maxListeners = 0;
  std::vector<size_t> dailyClips;  // live clips at the end of each simulated day
  std::vector<long> dailyRssKb;
  std::vector<std::string> faults;
  std::string reached;  // what the save holds at the end: levels, cats, birds, stands

  std::string memory() const {
    if (dailyClips.empty()) return "no days sampled";
    auto at = [&](size_t day) { return std::min(day, dailyClips.size()) - 1; };
    std::string out = "live clips on day 1/30/last: " + std::to_string(dailyClips[0]) + "/" +
                      std::to_string(dailyClips[at(30)]) + "/" + std::to_string(dailyClips.back());
    out += ", resident MB on day 1/30/last: " + std::to_string(dailyRssKb[0] / 1024) + "/" +
           std::to_string(dailyRssKb[at(30)] / 1024) + "/" +
           std::to_string(dailyRssKb.back() / 1024) + ", highest after day 30: " +
           std::to_string(
               *std::max_element(dailyRssKb.begin() + static_cast<long>(at(30)), dailyRssKb.end()) /
               1024);
    return out;
  }
  std::string screens() const {
    std::string out;
    for (const auto& [name, n] : trips) out += " " + name + "=" + std::to_string(n);
    return out;
  }
  std::string tapped() const {
    std::string out;
    for (const auto& [name, n] : tappedKinds) out += " " + name + "=" + std::to_string(n);
    return out;
  }

  std::string summary() const {
    char buf[512];
    long tripsTotal = 0;
    for (const auto& [k, v] : trips) tripsTotal += v;
    std::snprintf(buf, sizeof buf,
                  "%.1f simulated days, %ld steps (%ld script lines, %ld ticks): %ld taps on %zu "
                  "kinds of target (%ld out of reach), %ld taps anywhere, %ld press-and-slide "
                  "off, %ld swipes, %ld menu trips, %ld back keys, %ld sessions, %ld trips "
                  "behind, %ld restarts, %ld quits, %ld native reports, clock %ld jumps forward "
                  "and %ld back; %ld handler and %ld window checks; live clips at most %zu, "
                  "handlers at most %zu",
                  simulatedDays, steps, lines, ticks, taps, tappedKinds.size(), tapsUnreachable,
                  anywhereTaps, rollOuts, swipes, tripsTotal, backKeys, sessions, backgrounds,
                  restarts, quits, reports, forwardJumps, backJumps, handlerChecks, windowChecks,
                  maxClips, maxListeners);
    return buf;
  }
};

inline long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class Year {
 public:
  static constexpr double kDay = 86400;
  // Frames after a screen change before its handlers are counted: every opening has played.
  static constexpr int kSettle = 90;

  explicit Year(Options o) : o_(std::move(o)), rng_(o_.seed * 7919 + 1) {
    if (o_.dataDir.empty()) {
      std::string base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
      std::string tmpl = base + "/wh-year-XXXXXX";
      if (const char* made = ::mkdtemp(tmpl.data())) {
        tempDir_ = made;
        o_.dataDir = tempDir_ + "/save";
      }
    }
    if (!o_.tracePath.empty()) trace_.open(o_.tracePath);
    headless::DriverOptions d;
    d.dataDir = o_.dataDir;
    d.seed = o_.seed;
    d.assetDir = o_.assetDir;
    driver_ = std::make_unique<headless::Driver>(d);
    note("# args: --data-dir {work}/save --seed " + std::to_string(o_.seed));
    note("# A simulated " + std::to_string(o_.days) + " days of random play (seed " +
         std::to_string(o_.seed) + ").");
  }

  ~Year() {
    driver_.reset();
    if (!tempDir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(tempDir_, ec);
    }
  }

  Figures run() {
    boot();
    int day = 0;
    while (f_.faults.empty() && forwardSeconds() < o_.days * kDay) {
      session();
      if (!f_.faults.empty()) break;
      away();
      for (; day < static_cast<int>(forwardSeconds() / kDay) && day < o_.days; ++day) sample();
    }
    if (f_.faults.empty()) checkMemory();
    f_.simulatedDays = forwardSeconds() / kDay;
    f_.reached = reached();
    return f_;
  }

 private:
  // --- script lines

  headless::Driver& d() { return *driver_; }
  rt::Stage& stage() { return d().stage(); }

  void note(const std::string& text) {
    if (trace_) trace_ << text << '\n';
  }

  void fault(const std::string& what) {
    std::string text = "step " + std::to_string(f_.steps) + " (day " +
                       std::to_string(static_cast<int>(forwardSeconds() / kDay)) + "): " + what;
    if (!o_.tracePath.empty()) text += "; the trace is " + o_.tracePath;
    if (d().started()) {
      text += "\n  on \"" + label() + "\", tap targets:";
      for (rt::Clip* c : stage().tapTargets()) text += " " + c->path();
    }
    text += "\n  last lines:";
    for (const std::string& l : recent_) text += "\n    " + l;
    f_.faults.push_back(text);
    note("# FAULT: " + what);
  }

  // Runs one line; a refused line or a game fault becomes the run's fault.
  bool run(const std::string& line) {
    if (!f_.faults.empty()) return false;
    note(line);
    recent_.push_back(line);
    if (recent_.size() > 40) recent_.pop_front();
    ++f_.lines;
    try {
      d().run(line);
    } catch (const rt::Failure& e) {
      fault(std::string("game fault: ") + e.what());
      return false;
    } catch (const std::exception& e) {
      fault(std::string("script refused \"") + line + "\": " + e.what());
      return false;
    }
    drainRecorders();
    return true;
  }

  // What the headless backends record is the harness's, not the game's: kept short.
  void drainRecorders() {
    d().audio().sounds.take();
    d().extensions().calls.take();
    d().web().urls.take();
    d().probe().probed.clear();
    for (const std::string& l : d().log().lines.take())
      if (l.find("could not write") != std::string::npos ||
          l.find("not a readable save") != std::string::npos)
        fault("the save store reported: " + l);
  }

  static std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
  }

  void advance(double seconds) {
    clockS_ += seconds;
    maxClockS_ = std::max(maxClockS_, clockS_);
    run("advance " + fmt(seconds));
  }
  void tick(int n) {
    if (!d().started()) return;
    f_.ticks += n;
    run("tick " + std::to_string(n));
  }
  // A line that needs the game running (the back key may have left it).
  void game(const std::string& line) {
    if (d().started()) run(line);
  }
  double forwardSeconds() const { return maxClockS_; }

  // --- chance

  double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
  int between(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng_); }
  bool chance(double p) { return uniform(0, 1) < p; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(between(0, static_cast<int>(v.size()) - 1))];
  }

  // --- what is on screen

  std::string label() {
    if (!d().started()) return "";
    return std::string(stage().root()->currentLabel());
  }

  static bool within(const rt::Clip* c, const rt::Clip* ancestor) {
    for (; c; c = c->parent())
      if (c == ancestor) return true;
    return false;
  }

  // A stage point where the finger lands on `target` (or something of it), if any.
  bool pointOn(rt::Clip& target, double& x, double& y) {
    std::vector<rt::LookBox> bs;
    rt::lookBoxes(target, bs);
    for (int attempt = 0; attempt < 6 && !bs.empty(); ++attempt) {
      const rt::LookBox& b = pick(bs);
      double lx = b.w * uniform(0.1, 0.9), ly = b.h * uniform(0.1, 0.9);
      b.xf.apply(lx, ly, x, y);
      // Rounded as the trace will hold it, so the trace taps exactly here.
      x = std::round(x * 1000) / 1000;
      y = std::round(y * 1000) / 1000;
      if (x < 0 || y < 0 || x >= rt::Stage::kWidth || y >= rt::Stage::kHeight) continue;
      if (within(stage().hitTest(x, y), &target)) return true;
    }
    return false;
  }

  // Tap targets a random player may touch: the game menu is left to the trips, which check
  // what every screen change leaves behind.
  std::vector<rt::Clip*> targets() {
    std::vector<rt::Clip*> out;
    for (rt::Clip* c : stage().tapTargets()) {
      if (c->parent() && c->parent()->className() == "gameMenuMc") continue;
      // Rooms beside the one on screen hold targets too: only those near the stage count.
      double x, y;
      c->worldTransform().apply(0, 0, x, y);
      if (x < -400 || x > rt::Stage::kWidth + 100 || y < -400 || y > rt::Stage::kHeight + 100)
        continue;
      out.push_back(c);
    }
    return out;
  }

  bool tapAt(double x, double y) {
    if (!d().started()) return false;
    return run("tapxy " + fmt(x) + " " + fmt(y));
  }

  // Taps a target through hit testing; false when no point of it can be reached.
  bool tap(rt::Clip& target) {
    double x, y;
    if (!pointOn(target, x, y)) {
      ++f_.tapsUnreachable;
      return false;
    }
    ++f_.taps;
    ++f_.tappedKinds[target.name()];
    return tapAt(x, y);
  }

  rt::Clip* findTarget(const std::string& name) {
    for (rt::Clip* c : stage().tapTargets())
      if (c->name() == name) return c;
    return nullptr;
  }

  // How far the play got, from the save.
  std::string reached() {
    rt::SaveStore& s = d().store();
    std::string out = "fondness levels";
    for (int m = 2; m <= 4; ++m)
      out += " " + std::to_string(s.getInt("c" + std::to_string(m) + "love"));
    int kinds = 0, visits = 0;
    for (int k = 1; k <= 30; ++k) {
      int v = s.getInt("fcat" + std::to_string(k));
      kinds += v > 0;
      visits += v;
    }
    out +=
        ", " + std::to_string(kinds) + " stray kinds met (" + std::to_string(visits) + " visits)";
    int stories = 0;
    for (int b = 1; b <= 6; ++b)
      if (auto l = s.getIntList("ftori" + std::to_string(b)))
        for (int n : *l) stories += n != 0;
    out += ", " + std::to_string(stories) + " bird stories";
    int stands = 0;
    for (int n = 2; n <= 6; ++n) stands += s.getBool("dai" + std::to_string(n));
    out += ", " + std::to_string(stands) + " stands bought, balance " +
           std::to_string(s.getInt("coin"));
    int snacks = 0;
    for (const char* key : {"itemList", "itemRlist"})
      if (auto l = s.getNamedCountList(key))
        for (const auto& e : *l) snacks += e.count;
    return out + ", " + std::to_string(snacks) + " snacks in stock";
  }

  // --- the checks after every step

  void check() {
    if (!f_.faults.empty() || !d().started()) return;
    rt::SaveStore& s = d().store();
    if (s.getInt("coin") < 0) fault("stored balance below 0: " + std::to_string(s.getInt("coin")));
    if (rt::Clip* game = stage().find("game")) {
      auto coin = game->property("coin");
      if (coin && coin->asInt() < 0)
        fault("live balance below 0: " + std::to_string(coin->asInt()));
      // The coin bar is redrawn from the live balance on every frame.
      if (rt::Clip* bar = stage().find("game.barMc.coinTextField");
          bar && coin && bar->isTextField())
        if (static_cast<rt::TextField*>(bar)->text() != std::to_string(coin->asInt()))
          fault("the coin bar shows " + static_cast<rt::TextField*>(bar)->text() +
                " of a balance of " + std::to_string(coin->asInt()));
    }
    for (const char* key : {"itemList", "itemRlist"}) {
      if (auto list = s.getNamedCountList(key))
        for (const auto& e : *list)
          if (e.count < 0)
            fault(std::string(key) + ": " + e.name + " count " + std::to_string(e.count));
    }
    for (int m = 2; m <= 4; ++m) {
      std::string key = "c" + std::to_string(m) + "love";
      const rt::Value& v = s.get(key);
      if (v.isUnset()) {
        if (s.getBool("ft")) fault(key + " unset after the tutorial");
        continue;
      }
      if (v.asInt() < 1 || v.asInt() > 11) fault(key + " = " + rt::formatValue(v));
    }
    for (int b = 1; b <= 6; ++b) {
      std::string key = "ftori" + std::to_string(b);
      auto list = s.getIntList(key);
      if (!list) continue;
      std::set<int> seen;
      for (int n : *list) {
        if (n == 0) continue;  // the album's "seen" marker
        if (n < 1 || n > 5) fault(key + " holds story " + std::to_string(n));
        if (!seen.insert(n).second) fault(key + " holds story " + std::to_string(n) + " twice");
      }
    }
    for (rt::Clip* c : stage().tapTargets())
      if (c->dropped()) fault("a dropped clip is a tap target: " + c->name());
    size_t listeners = stage().listenerCount();
    f_.maxListeners = std::max(f_.maxListeners, listeners);
  }

  static size_t countClips(const rt::Clip& c) {
    size_t n = 1;
    for (const auto& child : c.children()) n += countClips(*child);
    return n;
  }

  void sample() {
    size_t clips = d().started() ? countClips(*stage().root()) : 0;
    f_.maxClips = std::max(f_.maxClips, clips);
    f_.dailyClips.push_back(clips);
    f_.dailyRssKb.push_back(residentKb());
  }

  // Memory stays flat: the clip tree of the last days is no bigger than the first weeks saw,
  // and the process grows by no more than a little after its first month.
  void checkMemory() {
    size_t n = f_.dailyClips.size();
    if (n < 4) return;
    size_t early = *std::max_element(f_.dailyClips.begin(), f_.dailyClips.begin() + n / 2);
    size_t late = *std::max_element(f_.dailyClips.begin() + n / 2, f_.dailyClips.end());
    if (late > early + early / 10)
      fault("live clips grow: at most " + std::to_string(early) + " in the first half, " +
            std::to_string(late) + " in the second");
    if (n >= 60) {
      long month = f_.dailyRssKb[29];
      long last = *std::max_element(f_.dailyRssKb.begin() + 30, f_.dailyRssKb.end());
      if (last > month + 64 * 1024)
        fault("resident memory grows: " + std::to_string(month / 1024) + " MB after a month, " +
              std::to_string(last / 1024) + " MB later");
    }
  }

  // --- handlers across screen changes

  // The clip tree as the eye sees it: names, frames and what is shown.
  static void signature(const rt::Clip& c, std::string& out) {
    out += c.name();
    out += ':';
    // A clip still playing (a looping effect) is wherever its loop is: its frame says nothing.
    out += c.isPlaying() ? std::string("~") : std::to_string(c.currentFrame());
    out += c.visible() ? '+' : '-';
    out += c.alpha() > 0.5 ? '1' : '0';
    out += '(';
    for (const auto& child : c.children()) signature(*child, out);
    out += ')';
  }
  // What the player sees and hears: after a popup the music stays off until the app comes
  // back to the front, with one handler fewer, so the music is part of the state.
  std::string signature() {
    std::string s = d().audio().playing() ? "music " : "quiet ";
    if (d().started()) signature(*stage().root(), s);
    return s;
  }

  void settle() { tick(kSettle); }

  // Handlers by clip (those a clip attached or is the target of), for naming a leak.
  static void handlersByClip(const rt::Clip& c, std::map<std::string, int>& out) {
    if (c.attachedListeners()) out[c.path()] += c.attachedListeners();
    for (const auto& child : c.children()) handlersByClip(*child, out);
  }
  std::map<std::string, int> handlersByClip() {
    std::map<std::string, int> m;
    if (d().started()) handlersByClip(*stage().root(), m);
    return m;
  }
  static std::string difference(const std::map<std::string, int>& was,
                                const std::map<std::string, int>& now) {
    std::string out;
    std::set<std::string> keys;
    for (const auto& [k, v] : was) keys.insert(k);
    for (const auto& [k, v] : now) keys.insert(k);
    for (const std::string& k : keys) {
      int a = was.count(k) ? was.at(k) : 0, b = now.count(k) ? now.at(k) : 0;
      if (a != b) out += " " + k + " " + std::to_string(a) + "->" + std::to_string(b);
    }
    return out.empty() ? " (no clip's own count differs)" : out;
  }

  // A trip through the game menu to one screen and home, made three times with the clock
  // still. The first brings the house to a fresh build (a popup may have left the music off
  // before it); the second is a plain visit and the third a wander through the screen: both
  // arrivals there, and both arrivals home, must hold as many handlers.
  void trip() {
    static const std::vector<std::pair<std::string, std::string>> kScreens = {
        {"albumBtn", "album"},    {"catAlbumBtn", "catAlbum"}, {"setupBtn", "setup"},
        {"toriBtn", "toriAlbum"}, {"otakaraBtn", "game"},      {"backBtn", "game"}};
    const auto& [button, screen] = pick(kScreens);
    if (button == "otakaraBtn" || button == "backBtn") {
      // The menu's other ways: the garden's snack board, or closed again.
      if (openMenu()) tapNamed(button);
      return;
    }
    size_t onScreen[3] = {0, 0, 0}, home[3] = {0, 0, 0};
    std::map<std::string, int> screenClips[3], homeClips[3];
    for (int round = 0; round < 3; ++round) {
      if (!openMenu() || !tapNamed(button)) return;
      tick(2);
      if (label() != screen) {
        fault("the menu's " + button + " led to \"" + label() + "\", not " + screen);
        return;
      }
      settle();
      onScreen[round] = stage().listenerCount();
      screenClips[round] = handlersByClip();
      if (round == 2) wander(between(5, 40));
      if (!goHome()) return;
      settle();
      home[round] = stage().listenerCount();
      homeClips[round] = handlersByClip();
    }
    ++f_.trips[screen];
    f_.handlerChecks += 2;
    if (onScreen[2] != onScreen[1])
      fault(screen + " holds " + std::to_string(onScreen[2]) + " handlers on one arrival, " +
            std::to_string(onScreen[1]) +
            " on the one before:" + difference(screenClips[1], screenClips[2]));
    if (home[2] != home[1])
      fault("home from " + screen + " holds " + std::to_string(home[2]) +
            " handlers after a wander there, " + std::to_string(home[1]) +
            " after a plain visit:" + difference(homeClips[1], homeClips[2]));
  }

  bool openMenu() {
    if (label() != "game") return false;
    rt::Clip* menu = stage().find("game.menuMc");
    if (!menu) return false;
    if (menu->currentFrame() == 2) return true;
    rt::Clip* open = findTarget("menuBtn");
    if (!open || !tap(*open)) return false;
    tick(2);
    return menu->currentFrame() == 2;
  }

  bool tapNamed(const std::string& name) {
    rt::Clip* c = findTarget(name);
    if (!c) return false;
    bool ok = tap(*c);
    tick(2);
    return ok;
  }

  // Random play on a screen, the clock still.
  void wander(int steps) {
    for (int i = 0; i < steps && f_.faults.empty() && label() != "game"; ++i) {
      auto ts = targets();
      if (!ts.empty() && chance(0.85))
        tap(*pick(ts));
      else
        game(chance(0.5) ? "swipe left" : "swipe right");
      tick(between(1, 30));
      check();
    }
  }

  // Back buttons until the house: a screen with no way home is a fault.
  bool goHome() {
    for (int i = 0; i < 8 && f_.faults.empty(); ++i) {
      if (label() == "game") return true;
      tick(between(10, 40));  // an opening may still be playing
      // The first way out a finger can reach (an open story covers the page's back button).
      for (const char* name : {"closeBtn", "close2Btn", "close3Btn", "noBtn", "backBtn"}) {
        rt::Clip* way = findTarget(name);
        double x, y;
        if (way && pointOn(*way, x, y)) {
          tap(*way);
          tick(2);
          break;
        }
      }
    }
    if (label() != "game" && f_.faults.empty()) fault("no way home from \"" + label() + "\"");
    return label() == "game";
  }

  // A window opened and closed with the clock still: back where it started, it holds the
  // handlers it held before.
  void windowRoundTrip() {
    auto ts = targets();
    if (ts.empty()) return;
    settle();
    std::string before = signature();
    size_t count = stage().listenerCount();
    auto byClip = handlersByClip();
    rt::Clip* opener = pick(ts);
    std::string openerPath = opener->path();
    if (!tap(*opener)) return;
    for (int i = 0; i < 6 && f_.faults.empty() && label() == "game"; ++i) {
      tick(between(5, 40));
      for (const char* name : {"closeBtn", "close2Btn", "close3Btn", "backBtn", "noBtn"}) {
        rt::Clip* way = findTarget(name);
        double x, y;
        if (way && pointOn(*way, x, y)) {
          tap(*way);
          break;
        }
      }
      settle();
      if (label() == "game" && signature() == before) {
        ++f_.windowChecks;
        if (stage().listenerCount() != count)
          fault("back to the same house after a tap on " + openerPath + " and its window, " +
                std::to_string(stage().listenerCount()) + " handlers instead of " +
                std::to_string(count) + ":" + difference(byClip, handlersByClip()));
        return;
      }
    }
  }

  // --- sessions

  // Into the house from a start: the two splashes and the title.
  void boot() {
    if (!d().started()) run("start");
    tick(1);
    advance(2.1);
    tick(1);
    advance(3.1);
    tick(1);
    tick(25);
  }

  std::optional<int> liveCoin() {
    if (!d().started() || label() != "game") return std::nullopt;
    rt::Clip* game = stage().find("game");
    auto v = game ? game->property("coin") : std::nullopt;
    return v ? std::optional<int>(v->asInt()) : std::nullopt;
  }

  // What one tap can do to the balance: nothing, a spot's or a stray cat's pay, or one price
  // (a capsule turn, a seed, a stand).
  static bool oneTapsWorth(int delta) {
    static const std::set<int> kMoves = {0,   2,    3,    4,    10,   20,   -20, -30,
                                         -60, -120, -200, -300, -400, -500, -600};
    return kMoves.count(delta) > 0;
  }

  // After the app went behind, the save holds the live balance.
  void checkSavedBalance() {
    if (!d().started()) return;
    rt::Clip* game = stage().find("game");
    auto coin = game ? game->property("coin") : std::nullopt;
    if (coin && d().store().getInt("coin") != coin->asInt())
      fault("behind, the save holds a balance of " + std::to_string(d().store().getInt("coin")) +
            ", the game " + std::to_string(coin->asInt()));
  }

  // One step of play: a moment passes, the player does something, frames go by.
  void step() {
    ++f_.steps;
    if (!d().started()) {
      boot();
      return;
    }
    double r = uniform(0, 1);
    advance(r < 0.7 ? uniform(0.2, 5) : r < 0.95 ? uniform(5, 60) : uniform(60, 600));
    if (!d().started()) return;
    const bool house = label() == "game";
    const std::optional<int> coinBefore = liveCoin();
    r = uniform(0, 100);
    const bool oneTap = r < 81;  // a tap, a swipe, a tap anywhere or a press slid off
    if (r < 62) {
      auto ts = targets();
      if (!ts.empty()) tap(*pick(ts));
    } else if (r < 74) {
      ++f_.swipes;
      game(chance(0.5) ? "swipe left" : "swipe right");
    } else if (r < 78) {
      ++f_.anywhereTaps;
      tapAt(std::round(uniform(0, 720)), std::round(uniform(0, 1280)));
    } else if (r < 81) {
      pressAndSlideOff();
    } else if (r < 85) {
      if (house) trip();
    } else if (r < 89) {
      if (house) windowRoundTrip();
    } else if (r < 91) {
      ++f_.backKeys;
      game("back");
    } else if (r < 94) {
      behindAndBack();
    } else if (r < 95) {
      ++f_.restarts;
      game("restart");
      boot();
    } else if (r < 98) {
      game("reachable");
    } else {
      nativeReport();
    }
    if (d().started()) {
      double t = uniform(0, 1);
      tick(t < 0.6 ? between(1, 5) : t < 0.9 ? between(6, 30) : between(31, 90));
    }
    check();
    if (std::optional<int> coinAfter = liveCoin();
        oneTap && coinBefore && coinAfter && !oneTapsWorth(*coinAfter - *coinBefore))
      fault("one tap moved the balance from " + std::to_string(*coinBefore) + " to " +
            std::to_string(*coinAfter));
  }

  // A press on a target, then the finger slides off it before it lifts: no tap.
  void pressAndSlideOff() {
    auto ts = targets();
    if (ts.empty()) return;
    double x, y;
    if (!pointOn(*pick(ts), x, y)) return;
    // The driver has no finger-move line: a press on the clip and a roll-out stand for it.
    rt::Clip* hit = stage().hitTest(x, y);
    if (!hit) return;
    ++f_.rollOuts;
    std::string path = hit->path();
    game("press " + path);
    tick(between(1, 5));
    if (d().started() && stage().find(path)) run("rollout " + path);
  }

  void nativeReport() {
    static const std::vector<std::string> kReports = {
        "report qupo.ad.manage.MainExtension InitADSDKSuccess info",
        "report qupo.ad.manage.MainExtension SplashOver info",
        "report qupo.ad.manage.MainExtension VideoOver info",
        "report com.game.exit.MainExtension calljavatest info"};
    ++f_.reports;
    game(pick(kReports));
  }

  void behindAndBack() {
    ++f_.backgrounds;
    game("background");
    checkSavedBalance();
    advance(uniform(1, 120));
    game("foreground");
  }

  void session() {
    ++f_.sessions;
    int n = between(60, 200);
    for (int i = 0; i < n && f_.faults.empty(); ++i) step();
  }

  // Between sessions: behind for minutes to hours, sometimes killed there or quit; now and
  // then the device clock is set forward by up to three days or back by up to six hours.
  void away() {
    if (!d().started()) boot();
    ++f_.backgrounds;
    game("background");
    checkSavedBalance();
    double r = uniform(0, 1);
    advance(r < 0.4   ? uniform(300, 3600)
            : r < 0.9 ? uniform(3600, 4 * 3600)
                      : uniform(4 * 3600, 9 * 3600));
    if (chance(0.03)) {
      ++f_.forwardJumps;
      advance(uniform(3600, 3 * kDay));
    } else if (chance(0.03)) {
      ++f_.backJumps;
      advance(-uniform(300, 6 * 3600));
    }
    r = uniform(0, 1);
    if (r < 0.7) {
      game("foreground");
    } else if (r < 0.95) {
      ++f_.restarts;
      game("restart");  // the system ended the app while it was behind
      boot();
    } else {
      ++f_.quits;
      game("quit");
      boot();
    }
  }

  Options o_;
  std::mt19937_64 rng_;
  std::unique_ptr<headless::Driver> driver_;
  std::string tempDir_;
  std::ofstream trace_;
  std::deque<std::string> recent_;
  Figures f_;
  double clockS_ = 0, maxClockS_ = 0;
};

}  // namespace year
