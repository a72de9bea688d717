/*
 * Turns a row of page clips by moving them all together. Arrow taps and swipes only change the
 * page number p and set easing_; the tick handler then carries the strip towards that page and
 * shows the matching frame of nav. startPager must run first, since it sets the prefix, the page
 * count and nav that the rest relies on.
 */
#include "widgets/pagerMc.h"

#include <cmath>

namespace wh {

void pagerMc::startPager(int pages, std::string pagePrefix, rt::Clip& nav) {
  pMax = pages;
  prefix_ = std::move(pagePrefix);
  nav_ = &nav;
  addTap(nav.child("rightBtn"), &pagerMc::rightTap);
  addTap(nav.child("leftBtn"), &pagerMc::leftTap);
  p = 1;
  place(0);
  nav.gotoAndStop(1);
  stage().setGestureMode(true);
  attach(rt::EventType::Swipe, {}, &pagerMc::onSwipe);
  addTick(&pagerMc::onTick);
}

void pagerMc::stopPager() {
  if (nav_) {
    // findChild gives null for an arrow nav does not have at this moment, and that arrow is
    // skipped.
    if (rt::Clip* r = nav_->findChild("rightBtn")) removeTap(*r, &pagerMc::rightTap);
    if (rt::Clip* l = nav_->findChild("leftBtn")) removeTap(*l, &pagerMc::leftTap);
  }
  detach(rt::EventType::Swipe, {}, &pagerMc::onSwipe);
  removeTick(&pagerMc::onTick);
}

void pagerMc::place(double x) {
  // x is page 1's place and the others follow from it: at x = -720 page 2 stands at 0 and page 3
  // at 720.
  for (int k = 1; k <= pMax; ++k) child(prefix_ + std::to_string(k)).setX(x + kWidth * (k - 1));
  placed(x);
}

void pagerMc::next() {
  if (p < pMax) {
    ++p;
    easing_ = true;
  } else {
    easing_ = false;
  }
}

void pagerMc::previous() {
  if (p > 1) {
    --p;
    easing_ = true;
  } else {
    easing_ = false;
  }
}

void pagerMc::onSwipe(rt::Event& e) {
  if (e.offsetX == -1)
    next();  // the finger moved left: the next page
  else if (e.offsetX == 1)
    previous();
}

void pagerMc::onTick() {
  if (!easing_) return;
  double target = -kWidth * (p - 1);
  double x = child(prefix_ + "1").x();
  // Covers 1/1.8 of the remaining way each tick: from 0 towards -720 the strip goes to -400, then
  // to about -577.8.
  x += (target - x) / kCalm;
  // The steps keep shrinking, so the last half pixel is closed at once to land exactly on the
  // page.
  if (std::fabs(target - x) < 0.5) x = target;
  place(x);
  // nav changes on the first tick of a turn, before the strip arrives.
  if (nav_) nav_->gotoAndStop(p);
}

std::optional<rt::Value> pagerMc::property(std::string_view name) const {
  if (name == "p") return rt::Value(p);
  if (name == "pMax") return rt::Value(pMax);
  return std::nullopt;
}

}  // namespace wh
