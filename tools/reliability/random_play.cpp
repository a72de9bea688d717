/*
 * Plays the headless game with inputs drawn from a seeded generator. A session owns the driver and
 * replaces it at a restart, so a reference to the driver, its stage or its store is good only
 * until then. The player turns its draws mostly into text commands for the driver, keeps the
 * latest lines for a report and counts what it did. Each step first relaunches a game that has
 * ended, then makes one input, then lets a few frames pass; some steps run a longer scripted
 * errand instead.
 */
#include "random_play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scene/gameSceneMc.h"
#include "stray/snackCatalogue.h"

namespace reliability {

// --- session

Session::Session(headless::DriverOptions options, OnOpen onOpen)
    : options_(std::move(options)), onOpen_(std::move(onOpen)), seed_(options_.seed) {
  open();
}

// The hook runs for each new driver, after a restart too, so an observer set there follows the
// game to its new store.
void Session::open() {
  driver_ = std::make_unique<headless::Driver>(options_);
  if (onOpen_) onOpen_(*driver_);
}

void Session::start() {
  if (!driver_->started()) driver_->run("start");
}

void Session::restart() {
  // Read while the old driver still exists, so the simulated time goes on across the restart
  // instead of jumping back to the first start.
  options_.startMs = driver_->clock().nowMs();
  // Counts from the first seed, not from the last one used: a session with seed 10 runs its second
  // restart with 12.
  options_.seed = seed_ + static_cast<uint64_t>(++restarts_);
  driver_.reset();  // the old process is gone before the new one opens the save
  open();
  start();
}

// --- stats

void PlayStats::add(const PlayStats& o) {
  inputs += o.inputs;
  taps += o.taps;
  swipes += o.swipes;
  lifecycle += o.lifecycle;
  jumps += o.jumps;
  backs += o.backs;
  restarts += o.restarts;
  ticks += o.ticks;
  errands += o.errands;
  simulatedSeconds += o.simulatedSeconds;
  // The sets are merged, so a screen or class seen in both runs counts once, while the numbers
  // above add up.
  screens.insert(o.screens.begin(), o.screens.end());
  tapped.insert(o.tapped.begin(), o.tapped.end());
}

std::string PlayStats::summary() const {
  char buf[400];
  std::snprintf(buf, sizeof buf,
                "%ld inputs (%ld taps, %ld swipes, %ld background/foreground, %ld clock jumps, "
                "%ld back keys, %ld restarts, %ld errands), %ld frames, %.1f simulated days, "
                "%zu screens, %zu clip classes tapped",
                inputs, taps, swipes, lifecycle, jumps, backs, restarts, errands, ticks,
                simulatedSeconds / 86400.0, screens.size(), tapped.size());
  return buf;
}

// --- player

namespace {

// Each row holds the three words of a report command in order. step draws a row with below(5), so
// that number must follow the number of rows.
constexpr const char* kReports[][3] = {
    {"qupo.ad.manage.MainExtension", "InitADSDKSuccess", "info"},
    {"qupo.ad.manage.MainExtension", "SplashOver", "info"},
    {"qupo.ad.manage.MainExtension", "VideoOver", "info"},
    {"qupo.game.manage.MainExtension", "calljavatest", "info"},
    {"com.game.exit.MainExtension", "exit", "info"},
};

// A clip counts as shown only if it and each of its parents are visible. Null gives true, which is
// why tapAll tests for null first.
bool shown(const rt::Clip* c) {
  for (; c; c = c->parent())
    if (!c->visible()) return false;
  return true;
}

}  // namespace

RandomPlayer::RandomPlayer(uint64_t seed, PlayerOptions options) : rng_(seed), options_(options) {}

void RandomPlayer::note(const std::string& line) {
  recent_.push_back(line);
  // Keeps the last 200 lines, so a long run does not grow the list without end.
  if (recent_.size() > 200) recent_.pop_front();
}

std::string RandomPlayer::recent() const {
  std::string out;
  for (const auto& l : recent_) out += "  " + l + "\n";
  return out;
}

void RandomPlayer::run(Session& s, const std::string& line) {
  // Noted before it runs, so a command that throws is already the last line of recent().
  note(line);
  s.driver().run(line);
}

void RandomPlayer::ticks(Session& s, int n, double secondsEach) {
  // Looks before each frame whether the game still runs, since a tick may end it. The clock moves
  // first and the frame then sees the new time: 25 frames of 0.04 s pass one simulated second.
  for (int i = 0; i < n && s.driver().started(); ++i) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "advance %.3f", secondsEach);
    run(s, buf);
    stats_.simulatedSeconds += secondsEach;
    run(s, "tick");
    ++stats_.ticks;
  }
}

// A stage point where a finger lands on `target`: the middle of its own look or of a shown
// descendant's, not covered by anything above it. Clips under a window are not reachable.
static bool reachPoint(const rt::Stage& stage, rt::Clip& target, double& x, double& y) {
  std::vector<rt::Clip*> todo{&target};
  // Goes through the target and then its visible descendants, level by level, and gives up after
  // 32 clips. The list grows during the loop, so it is walked by index.
  for (size_t i = 0; i < todo.size() && i < 32; ++i) {
    rt::Clip* c = todo[i];
    std::vector<std::pair<double, double>> local;
    const rt::ClassData& data = c->classData();
    // The middle of the hit box in the clip's own coordinates: x 10 and width 40 give 30.
    if (data.hit) local.push_back({data.hit->x + data.hit->w / 2, data.hit->y + data.hit->h / 2});
    for (const rt::Layer& l : data.layers) {
      if (l.kind != rt::Layer::Kind::Art || !l.visible || !l.onFrame(c->currentFrame())) continue;
      rt::Pose p = l.poseAt(c->currentFrame());
      double ax, ay;
      // The middle of the art is given in the layer's own coordinates; the pose on the current
      // frame moves it into the clip's.
      rt::Affine::make(p.x, p.y, p.sx, p.sy, p.r).apply(l.w / 2, l.h / 2, ax, ay);
      local.push_back({ax, ay});
    }
    if (c->isTextField()) {
      const auto& tf = static_cast<const rt::TextField&>(*c);
      local.push_back({tf.boxW() / 2, tf.boxH() / 2});
    }
    rt::Affine xf = c->worldTransform();
    for (auto [lx, ly] : local) {
      xf.apply(lx, ly, x, y);
      if (x < 0 || y < 0 || x >= rt::Stage::kWidth || y >= rt::Stage::kHeight) continue;
      // The hit test names the clip a finger would meet, and the walk goes up its parents. A hit
      // on a child of the target therefore counts, and one on a clip covering it does not. x and y
      // are overwritten for each candidate, so they mean something only when the result is true.
      for (rt::Clip* h = stage.hitTest(x, y); h; h = h->parent())
        if (h == &target) return true;
    }
    for (const auto& child : c->children())
      if (child->visible()) todo.push_back(child.get());
  }
  return false;
}

void RandomPlayer::tapSomething(Session& s) {
  rt::Stage& stage = s.driver().stage();
  std::vector<rt::Clip*> targets = stage.tapTargets();
  // Aim at what can be tapped; the finger lands where it lands, through hit testing.
  for (int tries = 0; tries < 6 && !targets.empty(); ++tries) {
    size_t i = static_cast<size_t>(below(static_cast<int>(targets.size())));
    rt::Clip* c = targets[i];
    double x, y;
    if (!reachPoint(stage, *c, x, y)) {
      // Dropped so that the next try draws another target. After six tries, or with none left, the
      // step passes without a tap.
      targets.erase(targets.begin() + static_cast<long>(i));
      continue;
    }
    // The class name is read before the command runs, as a tap may change the stage and remove the
    // clip.
    stats_.tapped.insert(c->className());
    ++stats_.taps;
    char buf[64];
    std::snprintf(buf, sizeof buf, "tapxy %.1f %.1f", x, y);
    note("# aims at " + c->path());
    run(s, buf);
    return;
  }
}

bool RandomPlayer::tapAll(Session& s, const std::vector<std::string>& lines) {
  // Stops at the first line that cannot be done and returns false; lines already run keep their
  // effect. Tap lines are turned into a tap at a point, and others go to the driver unchanged.
  for (const std::string& line : lines) {
    if (!s.driver().started()) return false;
    if (line.starts_with("tap ")) {
      // As a finger would: where the clip shows, through hit testing.
      rt::Clip* c = s.driver().stage().find(line.substr(4));
      double x, y;
      if (!c || !shown(c) || !reachPoint(s.driver().stage(), *c, x, y)) return false;
      char buf[64];
      std::snprintf(buf, sizeof buf, "tapxy %.1f %.1f", x, y);
      note("# aims at " + line.substr(4));
      run(s, buf);
      continue;
    }
    run(s, line);
  }
  return true;
}

// Errands: short scripted visits to the places where one flush writes several keys.
void RandomPlayer::errand(Session& s) {
  ++stats_.errands;
  if (!s.driver().started()) return;
  headless::Driver& d = s.driver();  // until a restart makes a new one
  // Null when the stage has no such scene. The new-game errand works without it; the other four
  // are left out.
  auto* scene = dynamic_cast<wh::gameSceneMc*>(d.stage().find("game"));
  int which = below(5);
  // Without restarts the new-game errand is not allowed, so a draw of 0 is drawn again among 1 to
  // 4.
  if (which == 0 && !options_.restarts) which = 1 + below(4);
  if (which == 0) {
    // A new game: the whole new-game table in one flush, then the tutorial to its end.
    run(s, "set ft false");
    // After the restart d and scene belong to a driver that is gone. This branch goes through s
    // from here on and returns before they are used again.
    note("restart");
    s.restart();
    ticks(s, 1, 2.5);
    ticks(s, 1, 3.5);
    ticks(s, 25, 0.04);
    // Taps on until the button can no longer be reached, at most 16 times.
    for (int i = 0; i < 16 && s.driver().started(); ++i) {
      if (!tapAll(s, {"tap tyut.rightBtn"})) break;
    }
    ticks(s, 2, 0.04);
    return;
  }
  if (!scene) return;
  // Rich enough for anything on sale: the live balance, written with the next purchase.
  scene->coin = std::max(scene->coin, 5000);
  // Only the capsule machine is in room 4; the other errands start from room 1. The swipes go on
  // until p has reached that number or the game has ended.
  int room = which == 4 ? 4 : 1;
  while (d.started() && scene->p > room) run(s, "swipe right");
  while (d.started() && scene->p < room) run(s, "swipe left");
  ticks(s, 20, 0.04);
  if (!d.started()) return;
  if (which == 1) {
    // A stand: `coin` and `daiN` in one flush.
    int n = 2 + below(5);
    std::string dai = "dai" + std::to_string(n);
    // A stand already bought is marked as not bought, so that the purchase can happen again.
    if (d.store().getBool(dai)) run(s, "set " + dai + " false");
    std::string stand = "game.ewinMc.stand" + std::to_string(n) + "Mc";
    tapAll(s, {"tap game.room1.bsetBtn", "tick", "tap game.ewinMc.daiBtn", "tick",
               "tap " + stand + ".g1btn", "tap game.ewinMc.buyWin.yesBtn", "tick",
               "tap " + stand + ".g2btn", "tick"});
  } else if (which == 2) {
    // Seed: `coin` and `esa`.
    std::string seed = "game.ewinMc.seed" + std::to_string(2 + below(3)) + "Mc.g1btn";
    // The yes button is tapped only if it has appeared.
    if (tapAll(s, {"tap game.room1.bsetBtn", "tick", "tap game.ewinMc.esaBtn", "tick"}) &&
        d.stage().find("game.ewinMc.yesBtn"))
      tapAll(s, {"tap game.ewinMc.yesBtn", "tick"});
    tapAll(s, {"tap " + seed, "tick"});
  } else if (which == 3) {
    // A snack put out: the place's three keys and the stock list.
    bool rare = below(2) == 1;
    int position = below(rare ? wh::kRareKinds : wh::kNormalKinds);
    if (wh::snackCount(d.store(), rare, position) < 1) {
      wh::changeSnackCount(d.store(), rare, position, 3);
      // Flushed here, so the added stock is written before the taps that follow and not together
      // with them.
      d.store().flush();
    }
    std::string place = std::to_string(1 + below(4));
    if (!tapAll(
            s, {"tap game.room1.tchMc", "tick", "tap game.room1.setMc.put" + place + "Mc", "tick"}))
      return;
    if (d.stage().find("game.room1.setMc.kWin.yesBtn") &&
        d.clip("game.room1.setMc.kWin").currentFrame() == 2)
      tapAll(s, {"tap game.room1.setMc.kWin.yesBtn", "tick"});
    // Positions count from 0 and clip names from 1, so the rare snack at position 0 is r1Mc.
    std::string entry = std::string(rare ? "r" : "n") + std::to_string(position + 1) + "Mc";
    tapAll(s, {"tap game.room1.oyatuWin." + entry + ".oyatuBtn", "tick"});
  } else {
    // A turn of the capsule machine: `coin`, then the stock list.
    const std::string win = "game.room4.gtWin";
    // The 55 frames, 2.2 s of game time, pass only if the turn was really started.
    if (tapAll(s, {"tap game.room4.gtMc", "tick", "tap " + win + ".g1btn"})) ticks(s, 55, 0.04);
    tapAll(s, {"tap " + win + ".close2Btn", "tick", "tap " + win + ".closeBtn", "tick"});
  }
}

void RandomPlayer::step(Session& s) {
  ++stats_.inputs;
  headless::Driver& d0 = s.driver();
  if (!d0.started()) {
    // The back key left the game: the next launch is a new process.
    note("restart");
    s.restart();
    ++stats_.restarts;
  }
  // Half the time a game in the background is brought back before the main draw, so it seldom
  // stays there for many steps.
  if (behind_ && uniform() < 0.5) {
    run(s, "foreground");
    behind_ = false;
    ++stats_.lifecycle;
  }
  // One draw picks the input, and each branch takes the part between the limit before it and its
  // own. Errands take 0.05 away from the taps, which otherwise reach from 0 to 0.56. With restarts
  // off, their branches fall through: 0.87 then runs the reachable command and 0.92 lets time
  // pass.
  double r = uniform();
  const double errandShare = options_.errands ? 0.05 : 0;
  if (r < errandShare) {
    errand(s);
  } else if (r < 0.56) {
    tapSomething(s);
  } else if (r < 0.59) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "tapxy %d %d", below(720), below(1280));
    run(s, buf);
    ++stats_.taps;
  } else if (r < 0.71) {
    run(s, below(2) ? "swipe left" : "swipe right");
    ++stats_.swipes;
  } else if (r < 0.76) {
    if (behind_) {
      run(s, "foreground");
      behind_ = false;
    } else {
      run(s, "background");
      behind_ = true;
    }
    ++stats_.lifecycle;
  } else if (r < 0.86) {
    // The clock jumps: a few minutes to an hour, hours, days, or back.
    double jump = 0;
    double k = uniform();
    // Six in ten jumps last 1 to 60 minutes, a quarter 1 to 7 hours and one in ten 1 to 4 days.
    // The rest go back by 10 s to about two hours.
    if (k < 0.6)
      jump = 60 + uniform() * 3540;
    else if (k < 0.85)
      jump = 3600 + uniform() * 6 * 3600;
    else if (k < 0.95)
      jump = 86400 * (1 + uniform() * 3);
    else
      jump = -(10 + uniform() * 7200);
    char buf[40];
    std::snprintf(buf, sizeof buf, "advance %.3f", jump);
    run(s, buf);
    // Jumps back are not subtracted, so the total is the time played forward.
    if (jump > 0) stats_.simulatedSeconds += jump;
    ++stats_.jumps;
  } else if (r < 0.875 && options_.restarts) {
    // This may end the game; the frames below are then left out and the next step restarts it.
    run(s, "back");
    ++stats_.backs;
  } else if (r < 0.89) {
    run(s, "reachable");
  } else if (r < 0.905) {
    const auto& rep = kReports[below(5)];
    run(s, std::string("report ") + rep[0] + " " + rep[1] + " " + rep[2]);
  } else if (r < 0.915) {
    // The music ending is a direct call and not a command, so it is noted by hand to keep the
    // report complete.
    note("# the music run ends");
    s.driver().completeMusic();
  } else if (r < 0.925 && options_.restarts) {
    note("restart");
    s.restart();
    ++stats_.restarts;
    behind_ = false;
  } else {
    // A longer wait of 20 to 119 frames, 0.8 to 4.76 s.
    ticks(s, 20 + below(100), 0.04);
  }
  if (!s.driver().started()) return;
  // One to four frames of 0.02 to 0.52 s follow the input, so that its effects can run before the
  // next one.
  ticks(s, 1 + below(4), 0.02 + uniform() * 0.5);
  if (s.driver().started())
    stats_.screens.insert(std::string(s.driver().stage().root()->currentLabel()));
}

}  // namespace reliability
