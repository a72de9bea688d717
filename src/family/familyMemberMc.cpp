/*
 * Runs a family member's round of visits. SetUp() reads the save and the clocks and either shows
 * the figure or hides it; a tap on the shown figure adds points and restarts the cooldown, and
 * onTick() decides when to evaluate again. frameAction() has to find the row and make the keys
 * first, since the rest depends on both.
 */
#include "family/familyMemberMc.h"

#include "house/gameClock.h"
#include "house/mainScene.h"
#include "house/roomMc.h"
#include "widgets/payPopMc.h"

namespace wh {
namespace {

// The room number also picks the hours in isHome() and goes into the save keys, so a new row needs
// a case there.
constexpr familyMemberMc::Row kRows[] = {
    {"musu", 2, "story2Mc"},
    {"papa", 3, "story3Mc"},
    {"mama", 4, "story4Mc"},
};

constexpr int kNeeded[] = {30, 60, 120, 180, 240, 300, 360, 420, 480, 540};

}  // namespace

const familyMemberMc::Row* familyMemberMc::rowFor(std::string_view name) {
  for (const Row& r : kRows)
    if (name == r.name) return &r;
  return nullptr;
}

int familyMemberMc::pointsNeeded(int level) {
  return level >= 1 && level <= 10 ? kNeeded[level - 1] : 9999;
}

bool familyMemberMc::isHome(int room, int week, int minit) {
  if (week > 7) return false;
  const bool weekday = week <= 5;
  // Units of the house's clock, ten to the hour from 6:00: 120 is 18:00 and 170 is 23:00. Watch
  // the edges, as some ranges include their last unit and others do not.
  const int m = minit;
  switch (room) {
    case 2:
      return weekday ? (m < 20 || (m >= 120 && m <= 170))
                     : ((m >= 30 && m < 40) || (m >= 120 && m <= 170));
    case 3:
      return weekday ? (m < 20 || (m >= 130 && m <= 170)) : (m >= 30 && m <= 170);
    case 4:
      return weekday ? (m < 50 || (m > 80 && m < 100) || (m >= 110 && m <= 170))
                     : ((m >= 30 && m <= 100) || (m >= 130 && m <= 170));
  }
  return false;
}

std::string familyMemberMc::key(const char* prefix, const char* suffix) const {
  return prefix + std::to_string(row_->room) + suffix;
}

roomMc& familyMemberMc::room() {
  return parentAs(room_);
}

rt::Clip& familyMemberMc::cat() {
  return child(catMc_).child(cat_);
}

void familyMemberMc::frameAction(int) {
  stop();
  row_ = rowFor(name());
  if (!row_) {
    // Leaves before any tick or tap is added, so no handler runs with a null row_.
    stage().fail(path() + ": no family member row for this name");
    return;
  }
  rt::SaveStore& s = store();
  // Filled by position: the order must match the fields of Keys.
  keys_ = {s.key("week"),           s.key("minit"),         s.key(key("c", "cat")),
           s.key(key("c", "love")), s.key(key("c", "exp")), s.key(key("cat", "time"))};
  maxCount = kCooldownSeconds;
  SetUp();
  addTick(&familyMemberMc::onTick);
}

void familyMemberMc::SetUp() {
  rt::SaveStore& s = store();
  int week = s.getInt32(keys_.week);
  int minit = s.getInt32(keys_.minit);
  look_ = s.getInt32(keys_.look);
  need_ = pointsNeeded(s.getInt32(keys_.level));
  int64_t last = s.getInt(keys_.lastVisit);
  int64_t now = services().clock.nowS();
  if (last == 0) {
    // Never visited: start the cooldown as if a visit had just ended, with a fresh look.
    int drawn = looks_.draw(services().random, 3, 1);
    s.set(keys_.lastVisit, now - maxCount);
    s.set(keys_.look, drawn);
    s.flush();
    // The save gets a time already maxCount seconds old, while this evaluation counts from now.
    // The figure stays hidden this time, but the next SetUp() reads the older time.
    last = now;
  }
  lastVisit_ = last;
  elapsed_ = secondsSince(now, last);
  if (isHome(row_->room, week, minit))
    AddSet();
  else
    emSet();
}

void familyMemberMc::AddSet() {
  if (elapsed_ < maxCount) {
    emSet();
    return;
  }
  rt::Clip& figure = child(catMc_);
  addTap(figure, &familyMemberMc::onTap);
  flag = true;
  figure.gotoAndStop(look_);
  cat().gotoAndStop(off_);
  figure.setVisible(true);
}

// Also used when the member is out by the schedule; mflag then makes onTick() look again.
void familyMemberMc::emSet() {
  child(catMc_).setVisible(false);
  mflag = true;
}

void familyMemberMc::onTick() {
  if (!flag) {
    if (room().flag(roomMc::kHito) == 2) {
      room().setFlag(roomMc::kHito, 0);
      emSet();
    }
    // Out of sight, the figure can be reset and evaluated anew without the player seeing it
    // change.
    if (!room().onScreen()) {
      cat().gotoAndStop(off_);
      SetUp();
    }
  }
  // With the cooldown over but the member out, emSet() sets mflag again, so this repeats each tick
  // until the hours let the member in.
  if (mflag && secondsSince(services().clock.nowS(), lastVisit_) >= maxCount) {
    mflag = false;
    SetUp();
  }
}

void familyMemberMc::onTap() {
  room().claim(roomMc::kHito);
  // Removed at once, so one showing gives points for one tap only.
  removeTap(child(catMc_), &familyMemberMc::onTap);
  flag = false;
  int next = looks_.draw(services().random, 3, 1);
  rt::SaveStore& s = store();
  int level = s.getInt32(keys_.level);
  int points = s.getInt32(keys_.points);
  const bool fonder = level <= 10;  // the top level takes no more points
  if (fonder) {
    // Compared before adding, because a signed overflow would be undefined.
    points = points <= INT32_MAX - kVisitPoints ? points + kVisitPoints
                                                : INT32_MAX;  // a damaged save's top
    int need = pointsNeeded(level);
    // One level at most per visit, with the surplus carried over: at level 1, 25 points become 35,
    // which meets the 30 needed and leaves level 2 with 5.
    if (points >= need) {
      ++level;
      points = points - need > 0 ? points - need : 0;
      s.set(keys_.level, level);
      s.set(keys_.points, points);
      s.flush();
      room().main().child(row_->notice).gotoAndStop(2);
    }
  }
  s.set(keys_.points, points);
  s.set(keys_.look, next);
  s.set(keys_.lastVisit, services().clock.nowS());
  s.flush();
  cat().gotoAndStop(on_);  // the figure keeps its look; the new one shows next time
  // "+10" rises from the member for the points the visit added.
  if (fonder)
    if (auto* pop = dynamic_cast<payPopMc*>(cat().findChild("popMc"))) pop->show(kVisitPoints);
}

std::optional<rt::Value> familyMemberMc::property(std::string_view name) const {
  if (name == "flag") return rt::Value(flag);
  if (name == "mflag") return rt::Value(mflag);
  if (name == "maxCount") return rt::Value(maxCount);
  return std::nullopt;
}

}  // namespace wh
