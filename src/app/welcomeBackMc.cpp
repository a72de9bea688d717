#include "app/welcomeBackMc.h"

#include <algorithm>
#include <cmath>

#include "birds/birdFeederMc.h"
#include "family/familyMemberMc.h"
#include "house/gameClock.h"
#include "spots/timedSpotMc.h"

namespace wh {
namespace {

constexpr int kPlaces = 4;  // the garden's snack places
constexpr int kSpots = 12;  // timed spots, item1time … item12time

std::string text(const rt::SceneData& texts, std::string_view id) {
  const std::string* t = texts.text(id);
  return t ? *t : std::string(id);
}

std::string fill(std::string s, std::string_view key, const std::string& value) {
  for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
  return s;
}

// "A cat is …" for one, "{n} cats are …" for more.
void addCount(std::vector<std::string>& lines, const rt::SceneData& texts, std::string_view what,
              int n) {
  if (n == 1) lines.push_back(text(texts, std::string(what) + ".one"));
  if (n > 1)
    lines.push_back(fill(text(texts, std::string(what) + ".many"), "{n}", std::to_string(n)));
}

}  // namespace

std::vector<std::string> welcomeBackMc::newsOf(const rt::SaveStore& s, const rt::SceneData& texts,
                                               int64_t nowS) {
  std::vector<std::string> lines;

  // A snack out whose wait is over: its cat comes as soon as the garden lets it in.
  int cats = 0;
  for (int n = 1; n <= kPlaces; ++n) {
    const std::string k = std::to_string(n);
    int64_t start = s.getInt("nora" + k + "time");
    if (s.getInt32("item" + k + "Set") > 0 && start != 0 &&
        secondsSince(nowS, start) > s.getInt32("count" + k))
      ++cats;
  }
  addCount(lines, texts, "welcome.cats", cats);

  // A spot never tapped (0) makes itself ready, like one whose rest is over.
  int toys = 0;
  for (int n = 1; n <= kSpots; ++n)
    if (secondsSince(nowS, s.getInt("item" + std::to_string(n) + "time")) >=
        timedSpotMc::kRestSeconds)
      ++toys;
  addCount(lines, texts, "welcome.toys", toys);

  int wait = birdFeederMc::waitOf(s.getInt32("esa"));
  int64_t seedIn = s.getInt("toriTime");
  if (wait > 0 && seedIn != 0 && secondsSince(nowS, seedIn) >= wait)
    lines.push_back(text(texts, "welcome.bird"));

  std::vector<std::string> home;
  for (int room = 2; room <= 4; ++room)
    if (familyMemberMc::isHome(room, s.getInt32("week"), s.getInt32("minit")))
      home.push_back(text(texts, "welcome.member" + std::to_string(room)));
  if (home.size() == 1) lines.push_back(fill(text(texts, "welcome.home.one"), "{a}", home[0]));
  if (home.size() == 2)
    lines.push_back(fill(fill(text(texts, "welcome.home.two"), "{a}", home[0]), "{b}", home[1]));
  if (home.size() == 3) lines.push_back(text(texts, "welcome.home.all"));
  return lines;
}

int64_t welcomeBackMc::lastSeen(const rt::SaveStore& s, int64_t nowS) {
  int64_t seen = 0;
  auto see = [&](int64_t t) {
    if (t <= nowS) seen = std::max(seen, t);
  };
  see(s.getInt("nowtime"));
  for (int n = 1; n <= kSpots; ++n) see(s.getInt("item" + std::to_string(n) + "time"));
  for (int n = 1; n <= kPlaces; ++n) see(s.getInt("nora" + std::to_string(n) + "time"));
  for (int room = 2; room <= 4; ++room) see(s.getInt("cat" + std::to_string(room) + "time"));
  see(s.getInt("toriTime"));
  for (const char* key : {"startTime", "startTime1", "startTime2"}) {
    double ms = s.getDouble(key);
    if (std::isfinite(ms)) see(static_cast<int64_t>(std::floor(ms / 1000)));
  }
  return seen;
}

// Created before the music controller, whose first clock update stamps `nowtime` with now:
// here the save still shows when the player was last in the house.
void welcomeBackMc::created() {
  int64_t now = services().clock.nowS();
  int64_t seen = lastSeen(store(), now);
  pending_ = seen > 0 && now - seen >= kAwaySeconds;
}

void welcomeBackMc::frameAction(int) {
  stop();
  attach(rt::EventType::Deactivate, {}, &welcomeBackMc::onDeactivate);
  attach(rt::EventType::Activate, {}, &welcomeBackMc::onActivate);
  addTick(&welcomeBackMc::onTick);
}

void welcomeBackMc::onDeactivate() {
  leftAt_ = services().clock.nowS();
  gotoAndStop(1);
}

void welcomeBackMc::onActivate() {
  if (leftAt_ && services().clock.nowS() - *leftAt_ >= kAwaySeconds) pending_ = true;
  leftAt_.reset();
}

// The news is read on a tick, once the house has run its own clock update and rebuilt its
// rooms for this return, so who is home is who the player will find.
void welcomeBackMc::onTick() {
  bool inHouse = stage().root()->currentLabel() == "game";
  if (currentFrame() > 1 && (!inHouse || services().clock.nowMs() - shownAt_ >= kShowMs))
    gotoAndStop(1);
  if (!pending_ || !inHouse) return;
  pending_ = false;
  std::vector<std::string> lines = newsOf(store(), stage().data(), services().clock.nowS());
  if (!lines.empty()) show(lines);
}

void welcomeBackMc::show(const std::vector<std::string>& lines) {
  size_t n = std::min<size_t>(lines.size(), kMaxLines);
  gotoAndStop(static_cast<int>(n) + 1);
  for (size_t i = 0; i < n; ++i)
    static_cast<rt::TextField&>(child("line" + std::to_string(i + 1))).setText(lines[i]);
  shownAt_ = services().clock.nowMs();
}

}  // namespace wh
