// Finger events delivered straight to a known clip, past hit testing: a test aid (the script
// driver's tapclip and the like). The game's own input comes through stage_input.cpp.
#include "runtime/stage.h"
#include "runtime/stage_parts.h"

namespace rt {

namespace {
void centreOf(const Clip& c, double& x, double& y) {
  Affine xf = c.worldTransform();
  double cx = 0, cy = 0;
  if (c.classData().hit) {
    cx = c.classData().hit->x + c.classData().hit->w / 2;
    cy = c.classData().hit->y + c.classData().hit->h / 2;
  }
  xf.apply(cx, cy, x, y);
}
}  // namespace

void Stage::pressClip(Clip& c) {
  double x, y;
  centreOf(c, x, y);
  pressed_ = &c;
  rolledOut_ = false;
  fingerEvent(EventType::Press, &c, x, y);
  Event e;
  e.type = EventType::StageTap;
  e.x = x;
  e.y = y;
  dispatchAll(EventType::StageTap, e);
}

void Stage::releaseClip(Clip& c) {
  double x, y;
  centreOf(c, x, y);
  Clip* pressed = pressed_;
  pressed_ = nullptr;
  fingerEvent(EventType::Release, &c, x, y);
  if (c.dropped_) return;
  Clip* tapTarget = handlerClip(&c, EventType::Tap);
  if (tapTarget && pressed && !pressed->dropped_ && within(pressed, tapTarget))
    fingerEvent(EventType::Tap, tapTarget, x, y);
}

void Stage::rollOutClip(Clip& c) {
  double x, y;
  centreOf(c, x, y);
  pressed_ = nullptr;
  fingerEvent(EventType::RollOut, &c, x, y);
}

void Stage::tapClip(Clip& c) {
  pressClip(c);
  if (!c.dropped_) releaseClip(c);
  sweep();
}

}  // namespace rt
