#include "scene/gameSceneMc.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "house/gameClock.h"
#include "house/roomMc.h"

namespace wh {
namespace {

// The coin bar's hop when its balance changes: stage pixels above its place, a frame each.
constexpr double kHop[] = {-5, -10, -13, -14, -12, -8, -3, 2, 3, 1};

}  // namespace

// The scene's own values and the clock come from the store before its rooms are built, so
// every room sees this start's balance, room and time of day as it sets itself up.
void gameSceneMc::created() {
  mflag = false;
  coin = store().getInt32("coin");  // the balance is kept in 32 bits, as the coin bar shows it
  pMax = 4;
  p = std::clamp(store().getInt32("room"), 1, pMax);  // a damaged save's room: the nearest one
  textCalm = 1.8;
  w = 720;
  clockUpdate(store(), services().clock.nowS());
  startTime_ = store().key("startTime");
}

void gameSceneMc::frameAction(int) {
  stop();
  attach(rt::EventType::Deactivate, {}, &gameSceneMc::onDeactivate);
  attach(rt::EventType::Activate, {}, &gameSceneMc::onActivate);
  addTick(&gameSceneMc::onTick);
  child("barMc").child("weekSet").gotoAndPlay(1);
  placeStrip(-w * (p - 1));
  stage().setGestureMode(true);
  attach(rt::EventType::Swipe, {}, &gameSceneMc::onSwipe);
}

void gameSceneMc::SetUp() {
  clockUpdate(store(), services().clock.nowS());
  child("barMc").child("weekSet").gotoAndPlay(1);
}

roomMc& gameSceneMc::room(int k) {
  return childAs<roomMc>("room" + std::to_string(k));
}

void gameSceneMc::showButtons(bool show, bool withBar) {
  // Rooms are built before the bar and buttons exist; a room that asks then changes nothing.
  for (const char* name : {"moveBtn", "barMc", "menuMc"}) {
    if (!withBar && std::string_view(name) == "barMc") continue;
    if (rt::Clip* c = findChild(name)) c->setVisible(show);
  }
}

void gameSceneMc::placeStrip(double x) {
  for (int k = 1; k <= 4; ++k) child("room" + std::to_string(k)).setX(x + w * (k - 1));
}

void gameSceneMc::onTick() {
  // The five-minute wait since `startTime`: at exactly a whole minute the bar keeps its frame.
  double d = services().clock.nowMs() - store().getDouble(startTime_);
  rt::Clip& bar = child(progressBar_);
  bool due = false;
  if (d < kMinuteMs) bar.gotoAndStop(1);
  for (int k = 1; k <= 4; ++k)
    if (d > k * kMinuteMs && d < (k + 1) * kMinuteMs) bar.gotoAndStop(k + 1);
  if (d > 5 * kMinuteMs) {
    bar.gotoAndStop(6);
    due = true;
  }

  rt::Clip& coinBar = child(barMc_);
  static_cast<rt::TextField&>(coinBar.child(coinText_)).setText(std::to_string(coin));
  bounceBar(coinBar);

  rt::Clip& button = child(moveBtn_);
  if (p > 1 && due) {
    button.setAlpha(1);
    addTap(button, &gameSceneMc::videoButtonTap);
  } else {
    button.setAlpha(0.5);
    removeTap(button, &gameSceneMc::videoButtonTap);
  }

  if (easing_) {
    double target = -w * (p - 1);
    double x = child(room1_).x();
    x += (target - x) / textCalm;
    if (std::fabs(target - x) < 0.5) x = target;  // settled
    placeStrip(x);
  }
}

void gameSceneMc::bounceBar(rt::Clip& bar) {
  if (!shownCoin_) {
    shownCoin_ = coin;  // the balance the screen opened with: no hop
    barY_ = bar.y();
  }
  if (coin != *shownCoin_) {
    shownCoin_ = coin;
    hop_ = 1;  // again from the start when it changes mid-hop
  }
  if (!hop_) return;
  constexpr int kFrames = static_cast<int>(std::size(kHop));
  bar.setY(barY_ + (hop_ <= kFrames ? kHop[hop_ - 1] : 0));
  hop_ = hop_ <= kFrames ? hop_ + 1 : 0;
}

void gameSceneMc::videoButtonTap() {
  stage().root()->child("bgmc").gotoAndStop(2);
  offBtn();
  if (p >= 2 && p <= 4) room(p).child("wtMc").gotoAndStop(2);
}

void gameSceneMc::onSwipe(rt::Event& e) {
  int before = p;
  if (e.offsetX == 1 && p > 1)
    --p;  // the finger moved right: the room to the left
  else if (e.offsetX == -1 && p < pMax)
    ++p;  // the finger moved left
  else if (e.offsetX == 1 || e.offsetX == -1) {
    easing_ = false;  // against either end: the strip stays where it is
    return;
  }
  if (p == before) return;
  room(p).SetUp();
  easing_ = true;
}

void gameSceneMc::onDeactivate() {
  store().set("coin", coin);
  store().set("room", p);
  store().flush();
}

void gameSceneMc::onActivate() {
  if (mflag) return;  // a video offer is open: leave everything as it is
  SetUp();
  for (int k = 1; k <= 4; ++k) child("room" + std::to_string(k)).gotoAndStop(2);
}

std::optional<rt::Value> gameSceneMc::property(std::string_view name) const {
  if (name == "coin") return rt::Value(coin);
  if (name == "p") return rt::Value(p);
  if (name == "mflag") return rt::Value(mflag);
  if (name == "pMax") return rt::Value(pMax);
  if (name == "w") return rt::Value(w);
  if (name == "textCalm") return rt::Value(textCalm);
  return std::nullopt;
}

}  // namespace wh
