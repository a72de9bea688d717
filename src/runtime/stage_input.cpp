// The finger: hit testing, press / release / tap / roll-out, and where a finger can land.
#include <algorithm>

#include "runtime/stage.h"
#include "runtime/stage_parts.h"

namespace rt {

// Turns finger positions into events on clips. A hit test finds the frontmost clip under a point,
// and the nearest clip from there upwards with a handler of the event's type receives the event.
// The press leaves its clip in `pressed_`, which later moves and the release are compared with, so
// down, move and up must arrive in that order. Hit testing walks the tree against the drawing
// order: lifted clips first, then later children before earlier ones. Here a clip counts as within
// itself, and a null clip is within nothing.
bool within(const Clip* c, const Clip* ancestor) {
  for (; c; c = c->parent())
    if (c == ancestor) return true;
  return false;
}

// --- input

void Stage::fingerEvent(EventType type, Clip* from, double x, double y) {
  Clip* target = handlerClip(from, type);
  if (!target) return;
  Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.target = target;
  dispatchTo(type, EventTarget{target, 0}, e);
}

void Stage::pointerDown(double x, double y) {
  Clip* hit = hitTest(x, y);
  pressed_ = hit;
  rolledOut_ = false;
  if (gestureMode_) swipes_.down(x, y, services_.clock.nowMs());
  // The press state is set before handlers run. Press goes to one clip; the StageTap after it goes
  // out even when the finger hit nothing.
  fingerEvent(EventType::Press, hit, x, y);
  Event e;
  e.type = EventType::StageTap;
  e.x = x;
  e.y = y;
  dispatchAll(EventType::StageTap, e);
}

void Stage::pointerMove(double x, double y) {
  if (!pressed_ || rolledOut_) return;
  Clip* owner = handlerClip(pressed_, EventType::RollOut);
  if (!owner) return;
  // Measured against the handler's clip, not the pressed one: sliding between two children of
  // `owner` is no roll-out, but sliding onto empty stage is.
  if (!within(hitTest(x, y), owner)) {
    rolledOut_ = true;
    fingerEvent(EventType::RollOut, owner, x, y);
  }
}

void Stage::pointerUp(double x, double y) {
  Clip* hit = hitTest(x, y);
  int swipe = gestureMode_ ? swipes_.up(x, y, services_.clock.nowMs()) : 0;
  // Cleared before any handler runs, so Release handlers already see no finger down; the local
  // copy serves the tap check below.
  Clip* pressed = pressed_;
  pressed_ = nullptr;
  fingerEvent(EventType::Release, hit, x, y);
  if (swipe != 0) {
    // A release that ends a swipe is the swipe, not also a tap.
    Event e;
    e.type = EventType::Swipe;
    e.offsetX = swipe;
    dispatchAll(EventType::Swipe, e);
    return;
  }
  Clip* tapTarget = handlerClip(hit, EventType::Tap);
  // Both ends of the touch must lie within the tap's clip: down on a button's icon and up on its
  // label still taps the button. The Release handlers have just run and may have dropped the
  // pressed clip, hence the `dropped_` check.
  if (tapTarget && pressed && !pressed->dropped_ && within(pressed, tapTarget))
    fingerEvent(EventType::Tap, tapTarget, x, y);
}

std::vector<Clip*> Stage::tapTargets() const {
  std::vector<Clip*> out;
  for (EventType type : {EventType::Tap, EventType::Press, EventType::Release}) {
    for (const auto& l : listeners_[static_cast<int>(type)]) {
      Clip* c = l->target.clip;
      if (!l->live || !c || std::find(out.begin(), out.end(), c) != out.end()) continue;
      const Clip* top = c;
      bool shown = true;
      for (; top->parent_; top = top->parent_) shown = shown && top->visible();
      // The loop stops at the topmost clip without testing its visibility, so that is done here. A
      // clip whose chain does not end at the root is off the stage.
      if (shown && top == root_.get() && top->visible()) out.push_back(c);
    }
  }
  return out;
}

bool Stage::ownLookCovers(const Clip& c, double lx, double ly) const {
  // A miss here falls through to the art, so a hit box adds to the look. Edges are half-open: x 10
  // with w 20 covers 10 up to but not including 30.
  if (const auto& hit = c.classData().hit)
    if (lx >= hit->x && ly >= hit->y && lx < hit->x + hit->w && ly < hit->y + hit->h) return true;
  if (c.isTextField()) {
    const auto& tf = static_cast<const TextField&>(c);
    return lx >= 0 && ly >= 0 && lx < tf.boxW() && ly < tf.boxH();
  }
  for (const Layer& layer : c.classData().layers) {
    if (layer.kind != Layer::Kind::Art || !layer.visible || !layer.onFrame(c.frame_)) continue;
    Pose p = layer.poseAt(c.frame_);
    Affine inv;
    // A layer scaled to nothing has no inverse and covers no point. Alpha is not consulted, so
    // fully transparent art still takes the finger.
    if (!Affine::make(p.x, p.y, p.sx, p.sy, p.r).invert(inv)) continue;
    double ax, ay;
    inv.apply(lx, ly, ax, ay);
    if (ax >= 0 && ay >= 0 && ax < layer.w && ay < layer.h) return true;
  }
  return false;
}

Clip* Stage::hitClip(Clip& c, const Affine& parentXf, double x, double y, bool lifted) const {
  if (!c.visible_ || !c.data_->hits) return nullptr;
  if (c.data_->above && !lifted) return nullptr;  // tested before the rest of the stage
  Affine xf = parentXf * c.localTransform();
  // Last child first, since later children are drawn on top. `lifted` is not passed on, so a
  // nested clip drawn above everything is left to its own entry in hitTest's list.
  for (size_t i = c.children_.size(); i-- > 0;)
    if (Clip* hit = hitClip(*c.children_[i], xf, x, y)) return hit;
  Affine inv;
  if (!xf.invert(inv)) return nullptr;
  double lx, ly;
  inv.apply(x, y, lx, ly);
  return ownLookCovers(c, lx, ly) ? &c : nullptr;
}

void lookBoxes(const Clip& c, std::vector<LookBox>& out, int depth) {
  if (!c.visible() || depth < 0) return;
  Affine xf = c.worldTransform();
  const ClassData& cd = c.classData();
  if (cd.hit) {
    out.push_back({xf * Affine::translate(cd.hit->x, cd.hit->y), cd.hit->w, cd.hit->h});
  } else if (c.isTextField()) {
    const auto& tf = static_cast<const TextField&>(c);
    out.push_back({xf, tf.boxW(), tf.boxH()});
  } else {
    for (const Layer& l : cd.layers) {
      if (l.kind != Layer::Kind::Art || !l.visible || !l.onFrame(c.currentFrame())) continue;
      Pose p = l.poseAt(c.currentFrame());
      out.push_back({xf * Affine::make(p.x, p.y, p.sx, p.sy, p.r), l.w, l.h});
    }
  }
  for (const auto& child : c.children()) lookBoxes(*child, out, depth - 1);
}

bool Stage::reachablePoint(const Clip& target, double& x, double& y) const {
  std::vector<LookBox> boxes;
  lookBoxes(target, boxes);
  static constexpr double kAt[] = {0.5, 0.3, 0.7, 0.15, 0.85};
  for (const LookBox& b : boxes) {
    for (double fy : kAt) {
      for (double fx : kAt) {
        // For a box 100 wide the tries run at 50, 30, 70, 15 and 85. `x` and `y` are overwritten
        // by each try, so they mean something only when the result is true.
        b.xf.apply(b.w * fx, b.h * fy, x, y);
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        for (const Clip* hit = hitTest(x, y); hit; hit = hit->parent())
          if (hit == &target) return true;
      }
    }
  }
  return false;
}

// The clips drawn above everything, in the order they are drawn: those of the tree first,
// then those inside them.
void Stage::collectAbove(Clip& c, const Affine& parentXf, Lifted& out, bool lifted) const {
  if (!c.visible_ || !c.data_->hits) return;
  if (c.data_->above && !lifted) {
    // Stored with the parent's transform, because hitClip applies the clip's own on top.
    out.emplace_back(&c, parentXf);
    return;
  }
  Affine xf = parentXf * c.localTransform();
  for (const auto& child : c.children_) collectAbove(*child, xf, out);
}

Clip* Stage::hitTest(double x, double y) const {
  if (!root_) return nullptr;
  Lifted above;
  collectAbove(*root_, Affine{}, above);
  // The list grows while it is walked, so entries are reached by index and copied. If A and B are
  // lifted and A holds a lifted C, it becomes A, B, C and is tested as C, B, A.
  for (size_t i = 0; i < above.size(); ++i) {
    auto [clip, xf] = above[i];
    collectAbove(*clip, xf, above, true);
  }
  for (size_t i = above.size(); i-- > 0;)
    if (Clip* hit = hitClip(*above[i].first, above[i].second, x, y, true)) return hit;
  return hitClip(*root_, Affine{}, x, y);
}

}  // namespace rt
