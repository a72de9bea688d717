/*
 * Runs the game from text commands: a line is split into words, looked up in one table that checks
 * its word count and whether a game must be running, and handed to a handler whose output is
 * escaped on the way out. Handlers post events to the stage and deliver them at once, move the
 * clock, or read clips, the save and the recorders. The backend, the store and the stage are built
 * in that order, each on the one before. Ending a game drops the stage only, so the save stays
 * readable.
 */
#include "headless/driver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "app/game.h"
#include "build_settings.h"
#include "headless/shot.h"
#include "host/game.h"
#include "platform/assets.h"
#include "platform/sqlite_store.h"

namespace headless {
namespace {

// Scene data and classes are the same for every game of a process: load them once.
const host::GameData& gameData(const std::string& assetDir) {
  static std::map<std::string, std::unique_ptr<host::GameData>> cache;
  auto& slot = cache[assetDir];
  if (!slot) {
    auto data = std::make_unique<host::GameData>();
    host::StartupFault fault = host::loadGame(*data, assetDir);
    if (!fault.unreadable.empty()) throw std::runtime_error(fault.unreadable);
    if (fault.any()) {
      std::string all = "scene data and code disagree:";
      for (const auto& f : fault.faults) all += "\n  " + f;
      throw std::runtime_error(all);
    }
    // Filled only after loading and checking succeed: a throw leaves the slot null, and the next
    // call tries again. The reference stays good as the cache grows, for the data sits behind its
    // own pointer.
    slot = std::move(data);
  }
  return *slot;
}

// The words are views into `line` and live no longer than its text. A blank line gives no words,
// and no word is ever empty.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The text after the first `n` words.
std::string_view restAfter(std::string_view line, size_t n) {
  // Spacing inside the rest is kept: "set key a  b" with n = 2 gives "a  b" with both spaces. With
  // too few words the result is empty.
  size_t i = 0;
  for (size_t w = 0; w < n; ++w) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return line.substr(i);
}

// Takes the whole word or nothing: from_chars reads 12 from "12x" but stops short of the end, so
// it is refused. It also accepts "inf" and "nan", hence the isfinite test.
double number(std::string_view w, std::string_view what) {
  double v = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v))
    throw ScriptError("malformed " + std::string(what) + " \"" + std::string(w) + "\"");
  return v;
}

// Numbers as a person reads them: 1, -720, 0.5.
std::string num(double v) {
  if (std::isnan(v)) return "nan";
  // Whole numbers below 1e15 are exact in a double and print in full; %.6g would turn 1234567 into
  // 1.23457e+06.
  if (std::trunc(v) == v && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    // Negative zero counts as whole and prints as "-0".
    return std::string(buf) == "-0" ? "0" : buf;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Keeps the text on one line with an end that can be found. Other control characters are left to
// printable(), which run() applies to the whole line.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Parent before children, two spaces a level; the children of a hidden clip are listed too.
void treeLines(const rt::Clip& c, int depth, std::vector<std::string>& out) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += c.name() + " " + c.className() + " frame=" + std::to_string(c.currentFrame());
  if (!c.visible()) line += " hidden";
  out.push_back(line);
  for (const auto& child : c.children()) treeLines(*child, depth + 1, out);
}

// The closing line marks where the listing stops, even when nothing was recorded.
std::vector<std::string> listing(Recorder& r) {
  auto lines = r.take();
  lines.push_back("end");
  return lines;
}

}  // namespace

// The clock and the generator read options_, not the parameter, which is already moved from;
// options_ must therefore stay declared before them.
Driver::Driver(DriverOptions options)
    : options_(std::move(options)), clock_(options_.startMs), random_(options_.seed) {
  if (options_.assetDir.empty()) options_.assetDir = platform::assetDir();
  gameData(options_.assetDir);  // fail early on bad scene data
  openStore();
}

Driver::~Driver() {
  killGame();
}

// Used at construction and by restart. A disk save is closed and opened again, while the memory
// backend is kept, so that what reached it outlives the restart as a file would.
void Driver::openStore() {
  // The store is built on the backend, so it goes before the backend is replaced.
  store_.reset();
  if (options_.dataDir) {
    backend_.reset();  // a fresh connection, as a new process would open
    auto disk = std::make_unique<platform::SqliteBackend>(
        *options_.dataDir, [this](const std::string& line) { log_.debug(line); });
    // Two games on one save would each write over what the other earned.
    if (disk->inUse()) throw ScriptError(platform::kSaveInUse);
    backend_ = std::move(disk);
  } else if (!backend_) {
    backend_ = std::make_unique<rt::MemoryBackend>();
  }
  store_ = std::make_unique<rt::SaveStore>(settings::kAppId, *backend_);
  store_->setFailureReporter([this](const std::string& line) { log_.debug(line); });
}

rt::MemoryBackend* Driver::memory() {
  return dynamic_cast<rt::MemoryBackend*>(backend_.get());
}

rt::Stage& Driver::stage() {
  if (!stage_) throw ScriptError("the game is not running (start it first)");
  return *stage_;
}

// Only the stage is new: the clock, the generator and the recorders carry on from an earlier game.
void Driver::startGame() {
  const host::GameData& data = gameData(options_.assetDir);
  rt::Services services{clock_, random_, *store_, audio_, probe_, web_, extensions_, log_, app_};
  // An exit asked for by an earlier game would otherwise end this one at its first tick.
  app_.exitRequested = false;
  stage_ = std::make_unique<rt::Stage>(data.scenes, data.registry, services);
  stage_->setStrict(true);
  stage_->start(wh::kRootClass);
  // The desktop shell gives one activation just after its window first shows.
  stage_->post(rt::Event{rt::EventType::Activate});
  stage_->deliverPending();
}

// Sends the game no event, as when a process is killed. The store stays open, so get and set still
// work.
void Driver::killGame() {
  stage_.reset();
}

void Driver::requireGame(std::string_view command) const {
  if (!stage_)
    throw ScriptError(std::string(command) + ": the game is not running (start it first)");
}

// The table has checked commands for a running game already; the check here serves tests that call
// this directly.
rt::Clip& Driver::clip(std::string_view path) {
  requireGame("path");
  rt::Clip* c = stage_->find(path);
  if (!c) throw ScriptError("no clip at " + std::string(path));
  return *c;
}

// Does nothing when no music plays. The id is read before the channel is stopped and travels in
// the event, which names the run that ended.
void Driver::completeMusic() {
  requireGame("complete");
  rt::ChannelId id = audio_.playing();
  if (!id) return;
  rt::Event e{rt::EventType::SoundComplete};
  e.channel = id;
  audio_.stopChannel(0);
  stage_->post(e);
  stage_->deliverPending();
}

// A line that throws ends the script: earlier lines keep their effect, but their output is not
// returned.
std::vector<std::string> Driver::script(std::string_view lines) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= lines.size()) {
    size_t nl = lines.find('\n', start);
    std::string_view line = lines.substr(start, nl == lines.npos ? lines.npos : nl - start);
    for (auto& l : run(line)) out.push_back(std::move(l));
    if (nl == lines.npos) break;
    start = nl + 1;
  }
  return out;
}

// Goes by ASCII characters and whole UTF-8 sequences; a byte that fits neither is written in hex
// by itself.
std::string printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  auto hex = [&out](unsigned char c) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
  };
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f)
        hex(c);
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A whole UTF-8 sequence stays as it is, unless it is a C1 control (U+0080..U+009F).
    size_t n = c >= 0xc2 && c <= 0xdf   ? 2
               : c >= 0xe0 && c <= 0xef ? 3
               : c >= 0xf0 && c <= 0xf4 ? 4
                                        : 0;
    // The length is tested first so that the loop stays inside the text: a lone 0xe3 as the last
    // byte needs three and is not whole.
    bool whole = n > 0 && i + n <= s.size();
    for (size_t k = 1; whole && k < n; ++k)
      whole = (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80;
    if (whole) {
      auto c1 = static_cast<unsigned char>(s[i + 1]);
      // Overlong, surrogate and beyond-U+10FFFF forms are not UTF-8.
      if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 >= 0xa0) || (c == 0xf0 && c1 < 0x90) ||
          (c == 0xf4 && c1 >= 0x90) || (c == 0xc2 && c1 < 0xa0))
        whole = false;
    }
    // Only the lead byte is written here and the next one is judged afresh, so good text after a
    // broken sequence survives. The C1 control c2 85 comes out as \xc2\x85 in two rounds.
    if (!whole) {
      hex(c);
      ++i;
      continue;
    }
    out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

// Escaping happens here once for every command, so handlers return raw text.
std::vector<std::string> Driver::run(std::string_view line) {
  auto out = command(line);
  for (auto& l : out) l = printable(l);
  return out;
}

namespace {

// A finger where no player could put one on the clip meant: a clip the finger misses.
rt::Failure missed(std::string_view cmd, std::string_view path, const rt::Clip* hit, double x,
                   double y) {
  return rt::Failure(std::string(cmd) + " " + std::string(path) + ": the finger at (" + num(x) +
                     ", " + num(y) + ") lands on " + (hit ? hit->path() : "nothing") +
                     ", not on it");
}

// Starts with the clip itself, so a hit on it or on anything inside it counts. A null `c`, where
// the finger meets nothing, gives false.
bool within(const rt::Clip* c, const rt::Clip& ancestor) {
  for (; c; c = c->parent())
    if (c == &ancestor) return true;
  return false;
}

}  // namespace

// Where a player's finger lands on `c`: the middle of its hit area (of its origin when it has
// none) when it shows there, else another point of its look; rt::Failure naming what the
// finger meets instead when no point of it can be reached.
void Driver::fingerOn(std::string_view cmd, std::string_view path, const rt::Clip& c, double& x,
                      double& y) const {
  // Worked out in the clip's own coordinates, where x = 10 and w = 40 give 30; the world transform
  // then makes it a point of the stage.
  double cx = 0, cy = 0;
  if (const auto& hit = c.classData().hit) {
    cx = hit->x + hit->w / 2;
    cy = hit->y + hit->h / 2;
  }
  c.worldTransform().apply(cx, cy, x, y);
  const rt::Clip* atCentre = stage_->hitTest(x, y);
  if (within(atCentre, c)) return;
  double px, py;
  if (stage_->reachablePoint(c, px, py)) {
    x = px;
    y = py;
    return;
  }
  // x and y still hold the middle, so the message names that point and what was found there.
  throw missed(cmd, path, atCentre, x, y);
}

// Only posts: the caller delivers, so both halves of a tap go out in one delivery.
void Driver::finger(rt::EventType type, double x, double y) {
  rt::Event e{type};
  e.x = x;
  e.y = y;
  stage_->post(e);
}

// --- the commands, one handler each

using Words = std::vector<std::string_view>;

// The table can demand a running game but not forbid one, so that test is made here.
std::vector<std::string> Driver::cmdStart(const Words&, std::string_view) {
  if (stage_) throw ScriptError("start: the game is already running");
  startGame();
  return {};
}

std::vector<std::string> Driver::cmdSet(const Words& w, std::string_view line) {
  rt::ParseResult r = rt::parseValue(restAfter(line, 2));
  if (!r.value) throw ScriptError("set " + std::string(w[1]) + ": " + r.error);
  store_->set(w[1], *r.value);
  // Restart keeps only what was flushed, so a value set by a script has to be written at once.
  store_->flush();
  return {};
}

// The in-memory save as a disk can leave it: refusing every write, or with a message for the
// player (a disk save restored from its backup has one).
rt::MemoryBackend& Driver::memoryFor(std::string_view cmd) {
  rt::MemoryBackend* m = memory();
  if (!m) throw ScriptError(std::string(cmd) + ": only for the in-memory save (no --data-dir)");
  return *m;
}

std::vector<std::string> Driver::cmdDisk(const Words& w, std::string_view) {
  rt::MemoryBackend& m = memoryFor(w[0]);
  // Without this test any other word, such as a misspelt "fail", would count as ok.
  if (w[1] != "fail" && w[1] != "ok") throw ScriptError("disk takes fail or ok");
  m.setFailing(w[1] == "fail");
  return {};
}

std::vector<std::string> Driver::cmdNotice(const Words& w, std::string_view line) {
  memoryFor(w[0]).setNotice(std::string(restAfter(line, 1)));
  return {};
}

std::vector<std::string> Driver::cmdGet(const Words& w, std::string_view) {
  return {std::string(w[1]) + "=" + rt::formatValue(store_->get(w[1]))};
}

// Values are fed as they are checked: "random 0.2 1.5" has fed 0.2 by the time 1.5 is refused.
std::vector<std::string> Driver::cmdRandom(const Words& w, std::string_view) {
  for (size_t i = 1; i < w.size(); ++i) {
    double v = number(w[i], "random value");
    if (v < 0 || v >= 1) throw ScriptError("random values lie in [0, 1)");
    random_.feed(v);
  }
  return {};
}

std::vector<std::string> Driver::cmdAdvance(const Words& w, std::string_view) {
  // Only the clock moves; no tick runs. Seconds as large as 1e306 overflow to infinity in the
  // product below, which fails the comparison and is refused.
  double seconds = number(w[1], "seconds");
  // The game reads the clock as whole seconds (64 bits): keep it where those exist.
  if (!(std::fabs(clock_.nowMs() + seconds * 1000) <= 1e18))
    throw ScriptError("advance " + std::string(w[1]) + ": the clock would leave its range");
  clock_.advanceSeconds(seconds);
  return {};
}

// The table sends four names here, so what is left after three tests is "log".
std::vector<std::string> Driver::cmdListing(const Words& w, std::string_view) {
  if (w[0] == "sounds") return listing(audio_.sounds);
  if (w[0] == "calls") return listing(extensions_.calls);
  if (w[0] == "urls") return listing(web_.urls);
  return listing(log_.lines);
}

std::vector<std::string> Driver::cmdVolume(const Words&, std::string_view) {
  return {"volume=" + num(audio_.masterVolume())};
}

std::vector<std::string> Driver::cmdTick(const Words& w, std::string_view) {
  double count = w.size() > 1 ? number(w[1], "tick count") : 1;
  if (count < 0) throw ScriptError("tick count must not be negative");
  if (count >= 9e18) throw ScriptError("tick count too large");  // beyond a long
  // A fraction is dropped: "tick 2.9" runs two ticks.
  long n = static_cast<long>(count);
  // A tick can make the game ask to exit, which drops the stage; the ticks left over are then
  // skipped without an error.
  for (long i = 0; i < n && stage_; ++i) {
    stage_->tick();
    if (app_.exitRequested) killGame();
  }
  return {};
}

// Unlike quit, this gives the game no Deactivate event. The stage goes first because it was handed
// the store that openStore() replaces.
std::vector<std::string> Driver::cmdRestart(const Words&, std::string_view) {
  killGame();
  openStore();  // only what was flushed survives
  startGame();
  return {};
}

// The exit request is looked at only after delivery, since handlers run inside the stage and it
// must not vanish under them. Finger commands do not come through here; an exit they cause waits
// for the next tick or delivered event.
void Driver::deliver(rt::Event e) {
  stage_->post(std::move(e));
  stage_->deliverPending();
  if (app_.exitRequested) killGame();  // the default back action leaves the game
}

// The game hears that it is leaving before the stage goes. If that already ended it, the second
// kill does nothing.
std::vector<std::string> Driver::cmdQuit(const Words&, std::string_view) {
  deliver(rt::Event{rt::EventType::Deactivate});
  killGame();
  return {};
}

std::vector<std::string> Driver::cmdLifecycle(const Words& w, std::string_view) {
  deliver(rt::Event{w[0] == "background"   ? rt::EventType::Deactivate
                    : w[0] == "foreground" ? rt::EventType::Activate
                    : w[0] == "back"       ? rt::EventType::BackKey
                                           : rt::EventType::Reachable});
  return {};
}

// The three words are the extension, its code and its level, in that order; none can hold a space.
std::vector<std::string> Driver::cmdReport(const Words& w, std::string_view) {
  rt::Event e{rt::EventType::ExtensionStatus};
  e.extension = std::string(w[1]);
  e.code = std::string(w[2]);
  e.level = std::string(w[3]);
  deliver(std::move(e));
  return {};
}

std::vector<std::string> Driver::cmdSwipe(const Words& w, std::string_view) {
  if (w[1] != "left" && w[1] != "right") throw ScriptError("swipe left or swipe right");
  rt::Event e{rt::EventType::Swipe};
  // Only the direction is carried, as -1 or 1, not a distance.
  e.offsetX = w[1] == "left" ? -1 : 1;
  deliver(std::move(e));
  return {};
}

// No clip is named, so there is no check of what the finger meets.
std::vector<std::string> Driver::cmdTapXY(const Words& w, std::string_view) {
  double x = number(w[1], "x"), y = number(w[2], "y");
  finger(rt::EventType::PointerDown, x, y);
  finger(rt::EventType::PointerUp, x, y);
  stage_->deliverPending();
  return {};
}

// tap, press, release: the player's finger, through hit testing, on a point of the clip.
std::vector<std::string> Driver::cmdFinger(const Words& w, std::string_view) {
  rt::Clip& c = clip(w[1]);
  double x, y;
  // A release finds its point anew, so the clip must be reachable now, wherever the press landed.
  fingerOn(w[0], w[1], c, x, y);
  // "tap" is neither of the two names tested, so it gets both halves.
  if (w[0] != "release") finger(rt::EventType::PointerDown, x, y);
  if (w[0] != "press") finger(rt::EventType::PointerUp, x, y);
  stage_->deliverPending();
  return {};
}

// rollout: the finger, still down, slides off the clip to a point of the stage outside it.
std::vector<std::string> Driver::cmdRollOut(const Words& w, std::string_view) {
  rt::Clip& c = clip(w[1]);
  // Tries ten by ten points, at 5%, 15% and so on to 95% of each side, and moves to the first one
  // off the clip. A point over no clip at all will do.
  for (double fy = 0.05; fy < 1; fy += 0.1) {
    for (double fx = 0.05; fx < 1; fx += 0.1) {
      double x = fx * rt::Stage::kWidth, y = fy * rt::Stage::kHeight;
      if (within(stage_->hitTest(x, y), c)) continue;
      finger(rt::EventType::PointerMove, x, y);
      stage_->deliverPending();
      return {};
    }
  }
  throw rt::Failure("rollout " + std::string(w[1]) + ": it covers the whole stage");
}

// tapclip and the like: a test aid, straight to the clip past hit testing, for a clip no
// player's finger could reach.
std::vector<std::string> Driver::cmdClipFinger(const Words& w, std::string_view) {
  // The last branch is "rolloutclip", the one other name the table sends here.
  rt::Clip& c = clip(w[1]);
  if (w[0] == "tapclip")
    stage_->tapClip(c);
  else if (w[0] == "pressclip")
    stage_->pressClip(c);
  else if (w[0] == "releaseclip")
    stage_->releaseClip(c);
  else
    stage_->rollOutClip(c);
  stage_->deliverPending();
  return {};
}

std::vector<std::string> Driver::cmdClip(const Words& w, std::string_view) {
  rt::Clip& c = clip(w[1]);
  std::string out = std::string(w[1]) + " frame=" + std::to_string(c.currentFrame()) +
                    " label=" + std::string(c.currentLabel()) +
                    " visible=" + (c.visible() ? "true" : "false") + " alpha=" + num(c.alpha()) +
                    " x=" + num(c.x()) + " y=" + num(c.y());
  // The text comes last and in quotes because it can hold spaces.
  if (c.isTextField()) out += " text=" + quoted(static_cast<rt::TextField&>(c).text());
  return {out};
}

// Asks the stage itself, since clip() would throw on a missing path, which is a proper answer
// here.
std::vector<std::string> Driver::cmdExists(const Words& w, std::string_view) {
  return {std::string(w[1]) + (stage_->find(w[1]) ? " true" : " false")};
}

// Which names exist depends on the clip's class: loveMeterMc answers "level" and "tenths". An
// unknown name is an error, not an empty value.
std::vector<std::string> Driver::cmdProp(const Words& w, std::string_view) {
  rt::Clip& c = clip(w[1]);
  auto v = c.property(w[2]);
  if (!v) throw ScriptError(std::string(w[1]) + " has no property " + std::string(w[2]));
  return {std::string(w[1]) + " " + std::string(w[2]) + "=" + rt::formatValue(*v)};
}

// The named clip is listed at depth 0 wherever it sits; without a path the listing starts at the
// root.
std::vector<std::string> Driver::cmdTree(const Words& w, std::string_view) {
  std::vector<std::string> out;
  treeLines(w.size() > 1 ? clip(w[1]) : *stage_->root(), 0, out);
  return out;
}

std::vector<std::string> Driver::cmdShot(const Words& w, std::string_view) {
  std::string err;
  if (!writeShot(*stage_, std::string(w[1]), options_.assetDir, &err))
    throw ScriptError("shot: " + err);
  return {};
}

namespace {

// The bound for commands taking free text or a list. Each word counts, so the value of a set can
// run to 999 words beside its key.
constexpr size_t kMany = 1000;

// The counts leave out the command's own name. The table of these stands inside Driver::command()
// because the handlers are private to Driver.
struct Command {
  std::string_view name;
  size_t minArgs, maxArgs;
  bool needsGame;
  std::vector<std::string> (Driver::*handler)(const Words&, std::string_view);
  const char* arityMessage = nullptr;  // else "wrong number of arguments for NAME"
};

}  // namespace

std::vector<std::string> Driver::command(std::string_view line) {
  static constexpr Command kCommands[] = {
      {"start", 0, 0, false, &Driver::cmdStart},
      {"set", 2, kMany, false, &Driver::cmdSet, "set needs a key and a value"},
      {"disk", 1, 1, false, &Driver::cmdDisk},
      {"notice", 1, kMany, false, &Driver::cmdNotice, "notice needs a text"},
      {"get", 1, 1, false, &Driver::cmdGet},
      {"random", 1, kMany, false, &Driver::cmdRandom, "random needs at least one value"},
      {"advance", 1, 1, false, &Driver::cmdAdvance},
      {"sounds", 0, kMany, false, &Driver::cmdListing},
      {"calls", 0, kMany, false, &Driver::cmdListing},
      {"urls", 0, kMany, false, &Driver::cmdListing},
      {"log", 0, kMany, false, &Driver::cmdListing},
      {"volume", 0, kMany, false, &Driver::cmdVolume},
      {"tick", 0, 1, true, &Driver::cmdTick},
      {"restart", 0, 0, true, &Driver::cmdRestart},
      {"quit", 0, 0, true, &Driver::cmdQuit},
      {"background", 0, 0, true, &Driver::cmdLifecycle},
      {"foreground", 0, 0, true, &Driver::cmdLifecycle},
      {"back", 0, 0, true, &Driver::cmdLifecycle},
      {"reachable", 0, 0, true, &Driver::cmdLifecycle},
      {"report", 3, 3, true, &Driver::cmdReport},
      {"swipe", 1, 1, true, &Driver::cmdSwipe},
      {"tapxy", 2, 2, true, &Driver::cmdTapXY},
      {"tap", 1, 1, true, &Driver::cmdFinger},
      {"press", 1, 1, true, &Driver::cmdFinger},
      {"release", 1, 1, true, &Driver::cmdFinger},
      {"rollout", 1, 1, true, &Driver::cmdRollOut},
      {"tapclip", 1, 1, true, &Driver::cmdClipFinger},
      {"pressclip", 1, 1, true, &Driver::cmdClipFinger},
      {"releaseclip", 1, 1, true, &Driver::cmdClipFinger},
      {"rolloutclip", 1, 1, true, &Driver::cmdClipFinger},
      {"clip", 1, 1, true, &Driver::cmdClip},
      {"exists", 1, 1, true, &Driver::cmdExists},
      {"prop", 2, 2, true, &Driver::cmdProp},
      {"tree", 0, 1, true, &Driver::cmdTree},
      {"shot", 1, 1, true, &Driver::cmdShot},
  };
  auto w = words(line);
  // Blank lines and # comments do nothing. Reading the first character is sound because words()
  // returns no empty word.
  if (w.empty() || w[0][0] == '#') return {};
  for (const Command& c : kCommands) {
    if (c.name != w[0]) continue;
    // Comes before the word count, so a bare "tap" with no game reports the missing game. Handlers
    // marked this way use stage_ without testing it.
    if (c.needsGame) requireGame(c.name);
    // The + 1 is the name itself: "prop" takes 2 arguments, so 3 words are needed. Handlers index
    // their required words relying on this.
    if (w.size() < c.minArgs + 1 || w.size() > c.maxArgs + 1)
      throw ScriptError(c.arityMessage ? c.arityMessage
                                       : "wrong number of arguments for " + std::string(c.name));
    return (this->*c.handler)(w, line);
  }
  throw ScriptError("unknown command \"" + std::string(w[0]) + "\"");
}

}  // namespace headless
