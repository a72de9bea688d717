/*
 * Runs the clip tree: it makes clips from scene data, carries input and posted events to
 * listeners, advances playing clips and builds the draw list. tick() takes the events queued by
 * post, then moves the playing clips one frame, then calls the Tick listeners, then frees what was
 * dropped. Dropped clips and removed listeners wait in graveyard_ and deadListeners_ until sweep
 * runs with no dispatch on the stack, so a handler may remove clips, its own included. Hit testing
 * and drawing both lift clips marked above over the rest of the tree, and their orders must stay
 * in step.
 */
#include "runtime/stage.h"

#include <algorithm>
#include <cassert>

namespace rt {

std::unique_ptr<Clip> ClassRegistry::make(std::string_view className) const {
  auto it = factories_.find(std::string(className));
  if (it == factories_.end()) return nullptr;
  return it->second();
}

// --- native extensions

NativeExtension::NativeExtension(Stage& stage, std::string id) : stage_(stage), id_(std::move(id)) {
  stage_.extensions_.push_back(this);
}

NativeExtension::~NativeExtension() {
  auto& v = stage_.extensions_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::optional<std::string> NativeExtension::call(const std::string& function,
                                                 const std::vector<std::string>& args) {
  return stage_.services().extensions.call(id_, function, args);
}

// --- the stage

Stage::Stage(const SceneData& data, const ClassRegistry& registry, Services services)
    : data_(data), registry_(registry), services_(services) {
  queue_.reserve(64);
  delivering_.reserve(64);
}

Stage::~Stage() {
  // The game ends here as a process would end: no game code runs any more.
  tearingDown_ = true;
  // With tearingDown_ set, drop skips the leaving() calls but still detaches listeners and marks
  // the tree.
  if (root_) drop(std::move(root_));
  // sweep does nothing while the depth is above 0, so it is cleared to make sure the clips are
  // freed here, before singletons_.
  dispatchDepth_ = 0;
  sweep();
  singletons_.clear();
}

// Throws when strict_ is set; otherwise logs and returns, so callers must still cope with a null
// clip or a missing result.
void Stage::fail(const std::string& message) {
  if (strict_) throw Failure(message);
  services_.log.debug("fault: " + message);
}

// Builds a clip without attaching it or running its code; start shows the steps that follow for
// the root. An empty class name means a text field. Returns null after fail when the class has no
// scene data, or has no registered code and is not plain.
std::unique_ptr<Clip> Stage::make(std::string_view className, std::string_view instanceName) {
  std::unique_ptr<Clip> c;
  const ClassData* cd = nullptr;
  if (className.empty()) {
    // Text layers make the built-in text field.
    static const ClassData textData = [] {
      ClassData d;
      d.name = "TextField";
      return d;
    }();
    c = std::make_unique<TextField>();
    cd = &textData;
  } else {
    cd = data_.find(className);
    if (!cd) {
      fail("no scene data for class " + std::string(className) + " (instance " +
           std::string(instanceName) + ")");
      return nullptr;
    }
    c = registry_.make(cd->codeName());
    if (!c && cd->plain) c = std::make_unique<Clip>();  // a picture: no behaviour of its own
    if (!c) {
      fail("no code registers class " + std::string(className) + " (instance " +
           std::string(instanceName) + ")");
      return nullptr;
    }
  }
  c->name_ = std::string(instanceName);
  c->data_ = cd;
  c->stage_ = this;
  c->playing_ = cd->frames > 1;
  return c;
}

void Stage::start(std::string_view rootClass) {
  root_ = make(rootClass, "root");
  if (!root_) return;
  root_->runCreated();
  root_->arrive(1);
  sweep();
}

Clip* Stage::find(std::string_view path) const {
  if (!root_) return nullptr;
  if (path == "root") return root_.get();
  if (path.starts_with("root.")) path.remove_prefix(5);  // "root.game" is "game"
  Clip* c = root_.get();
  size_t pos = 0;
  while (c && pos <= path.size()) {
    size_t dot = path.find('.', pos);
    std::string_view part = path.substr(pos, dot == std::string_view::npos ? path.npos : dot - pos);
    if (part.empty()) return nullptr;
    c = c->findChild(part);
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  return c;
}

// --- handlers

void Stage::listen(Listener l) {
  auto& list = listeners_[static_cast<int>(l.type)];
  for (const auto& existing : list)
    if (existing->target == l.target && existing->key == l.key) return;  // already attached
  auto p = std::make_unique<Listener>(std::move(l));
  // attached_ counts the live listeners that name a clip as owner or target, once when it is both.
  // releaseListener takes off the same amounts, so the two must change together.
  if (p->owner) ++p->owner->attached_;
  if (p->target.clip && p->target.clip != p->owner) ++p->target.clip->attached_;
  list.push_back(std::move(p));
}

void releaseListener(Listener& l) {
  l.live = false;
  if (l.owner) --l.owner->attached_;
  if (l.target.clip && l.target.clip != l.owner) --l.target.clip->attached_;
}

void Stage::unlisten(EventType type, EventTarget target, const HandlerKey& key) {
  auto& list = listeners_[static_cast<int>(type)];
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->target == target && list[i]->key == key) {
      releaseListener(*list[i]);
      // Freed at the end of the tick: a dispatch in progress may still hold it.
      deadListeners_.push_back(std::move(list[i]));
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

bool Stage::hasListener(EventType type, EventTarget target, const HandlerKey& key) const {
  for (const auto& l : listeners_[static_cast<int>(type)])
    if (l->target == target && l->key == key) return true;
  return false;
}

size_t Stage::listenerCount() const {
  size_t n = 0;
  for (const auto& list : listeners_) n += list.size();
  return n;
}

// The nearest clip, from `from` upwards and including it, that listens for `type`; null when none
// does or `from` is null.
Clip* Stage::handlerClip(Clip* from, EventType type) const {
  const auto& list = listeners_[static_cast<int>(type)];
  for (Clip* c = from; c; c = c->parent_)
    for (const auto& l : list)
      if (l->target.clip == c) return c;
  return nullptr;
}

void Stage::dispatchTo(EventType type, EventTarget target, Event& e) {
  // Each nesting level has its own reused snapshot, so a handler may dispatch again.
  if (snapshots_.size() <= static_cast<size_t>(dispatchDepth_)) snapshots_.emplace_back();
  std::vector<Listener*>& snap = snapshots_[static_cast<size_t>(dispatchDepth_)];
  snap.clear();
  // An empty target, with no clip and id 0, takes the listeners of every target. A listener
  // attached by a handler during this dispatch is not in the snapshot and has to wait for a later
  // one.
  for (const auto& l : listeners_[static_cast<int>(type)])
    if (target.clip == nullptr && target.id == 0 ? true : l->target == target)
      snap.push_back(l.get());
  // While the depth is above 0 sweep frees nothing, which keeps the raw pointers in `snap` usable
  // after a handler drops or unlistens.
  ++dispatchDepth_;
  for (size_t i = 0; i < snap.size(); ++i) {
    Listener* l = snap[i];
    if (!l->live) continue;  // removed by an earlier handler of this dispatch
    l->fn(e);
    if (e.propagationStopped) break;
  }
  --dispatchDepth_;
}

void Stage::dispatchAll(EventType type, Event& e) {
  dispatchTo(type, EventTarget{}, e);
}

// --- dropping and freeing

void Stage::markDropped(Clip& c) {
  c.dropped_ = true;
  c.playing_ = false;
  if (pressed_ == &c) pressed_ = nullptr;
  for (auto& child : c.children_) markDropped(*child);
}

void Stage::notifyLeaving(Clip& c) {
  // Children hear it before their parent, and drop has not marked them yet, so leaving() runs on a
  // tree still whole.
  for (auto& child : c.children_) notifyLeaving(*child);
  c.leaving();
}

void Stage::drop(std::unique_ptr<Clip> c) {
  if (!tearingDown_) notifyLeaving(*c);
  markDropped(*c);
  // Everything the dropped clips attached, and everything listening to them, goes now.
  for (auto& list : listeners_) {
    for (size_t i = 0; i < list.size();) {
      Listener& l = *list[i];
      if ((l.owner && l.owner->dropped_) || (l.target.clip && l.target.clip->dropped_)) {
        releaseListener(l);
        deadListeners_.push_back(std::move(list[i]));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  c->parent_ = nullptr;
  markChanged();
  // Kept, not freed: the caller may be a handler of this very clip.
  graveyard_.push_back(std::move(c));
}

void Stage::sweep() {
  if (dispatchDepth_ > 0) return;
  graveyard_.clear();
  deadListeners_.clear();
}

// --- the tick

void Stage::post(Event e) {
  queue_.push_back(std::move(e));
}

void Stage::deliverPending() {
  // Events posted while delivering wait for the next round, so one tick cannot loop forever.
  std::swap(queue_, delivering_);
  for (Event& e : delivering_) deliver(e);
  delivering_.clear();
  sweep();
}

void Stage::tick() {
  ++ticks_;
  std::swap(queue_, delivering_);
  for (Event& e : delivering_) deliver(e);
  delivering_.clear();
  advancePlaying();
  runTickHandlers();
  sweep();
}

void Stage::collectPlaying(Clip& c) {
  if (c.playing_) playingSnapshot_.push_back(&c);
  for (auto& child : c.children_) collectPlaying(*child);
}

void Stage::advancePlaying() {
  if (!root_) return;
  // Only clips playing when the tick began advance; one made during this tick shows its
  // frame 1 for a whole tick first.
  playingSnapshot_.clear();
  collectPlaying(*root_);
  for (Clip* c : playingSnapshot_) {
    // An earlier clip's arrive may have dropped or stopped this one; drop keeps it in memory, so
    // the flags can still be read.
    if (c->dropped_ || !c->playing_) continue;
    // After the last frame comes the first: a clip of 26 frames goes 25, 26, 1.
    int next = c->frame_ >= c->totalFrames() ? 1 : c->frame_ + 1;
    c->arrive(next);
  }
}

void Stage::runTickHandlers() {
  Event e;
  e.type = EventType::Tick;
  dispatchAll(EventType::Tick, e);
}

void Stage::deliver(Event& e) {
  switch (e.type) {
    case EventType::PointerDown:
      pointerDown(e.x, e.y);
      break;
    case EventType::PointerMove:
      pointerMove(e.x, e.y);
      break;
    case EventType::PointerUp:
      pointerUp(e.x, e.y);
      break;
    case EventType::Swipe:
      if (gestureMode_) dispatchAll(EventType::Swipe, e);
      break;
    case EventType::BackKey:
      dispatchAll(EventType::BackKey, e);
      if (!e.defaultPrevented) services_.app.defaultBackAction();
      break;
    case EventType::SoundComplete:
      dispatchTo(EventType::SoundComplete, EventTarget{nullptr, e.channel}, e);
      break;
    case EventType::ExtensionStatus: {
      // Copy: a subscriber may close its extension while we go through them.
      std::vector<NativeExtension*> exts = extensions_;
      for (NativeExtension* x : exts) {
        // The copy may hold an extension a subscriber has just destroyed; its destructor took it
        // off extensions_, so it is looked up there before being touched.
        if (std::find(extensions_.begin(), extensions_.end(), x) == extensions_.end()) continue;
        if (x->id_ == e.extension && x->onStatus_) x->onStatus_(e.code, e.level);
      }
      break;
    }
    case EventType::Tap:
    case EventType::Press:
    case EventType::Release:
    case EventType::RollOut:
    case EventType::Tick:
      break;  // made by the stage itself, never posted
    default:
      dispatchAll(e.type, e);
      break;
  }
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

namespace {
bool within(const Clip* c, const Clip* ancestor) {
  for (; c; c = c->parent())
    if (c == ancestor) return true;
  return false;
}
}  // namespace

void Stage::pointerDown(double x, double y) {
  Clip* hit = hitTest(x, y);
  pressed_ = hit;
  rolledOut_ = false;
  if (gestureMode_) swipes_.down(x, y, services_.clock.nowMs());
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
  // Compared with the clip that listens for RollOut, not the one first pressed, so sliding between
  // its children is no roll-out. rolledOut_ then limits it to one per press.
  if (!within(hitTest(x, y), owner)) {
    rolledOut_ = true;
    fingerEvent(EventType::RollOut, owner, x, y);
  }
}

void Stage::pointerUp(double x, double y) {
  // Found before any handler runs, so the tap goes by what lay under the finger at release.
  Clip* hit = hitTest(x, y);
  int swipe = gestureMode_ ? swipes_.up(x, y, services_.clock.nowMs()) : 0;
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
  // A tap needs press and release under one Tap handler: down on a button's icon and up on its
  // label counts, up on another button does not. The Release handler may have dropped the pressed
  // clip, hence the check.
  if (tapTarget && pressed && !pressed->dropped_ && within(pressed, tapTarget))
    fingerEvent(EventType::Tap, tapTarget, x, y);
}

namespace {
void centreOf(const Clip& c, double& x, double& y) {
  Affine xf = c.worldTransform();
  double cx = 0, cy = 0;
  // The middle of the hit area, or the clip's own origin when it has none: a hit of [0, 0, 200,
  // 60] gives the local point (100, 30).
  if (c.classData().hit) {
    cx = c.classData().hit->x + c.classData().hit->w / 2;
    cy = c.classData().hit->y + c.classData().hit->h / 2;
  }
  xf.apply(cx, cy, x, y);
}
}  // namespace

// Presses a given clip with no hit test, so it works on one that is covered or hidden; the swipe
// tracker is not told.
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
  // Without a press left, a releaseClip that follows makes no tap.
  pressed_ = nullptr;
  fingerEvent(EventType::RollOut, &c, x, y);
}

std::vector<Clip*> Stage::tapTargets() const {
  std::vector<Clip*> out;
  for (EventType type : {EventType::Tap, EventType::Press, EventType::Release}) {
    for (const auto& l : listeners_[static_cast<int>(type)]) {
      Clip* c = l->target.clip;
      if (!l->live || !c || std::find(out.begin(), out.end(), c) != out.end()) continue;
      const Clip* top = c;
      bool shown = true;
      // Climbs to the top of the clip's tree; one not connected to root_, or with a hidden
      // ancestor, is left out. Whether another clip covers it is not looked at.
      for (; top->parent_; top = top->parent_) shown = shown && top->visible();
      if (shown && top == root_.get() && top->visible()) out.push_back(c);
    }
  }
  return out;
}

void Stage::tapClip(Clip& c) {
  pressClip(c);
  if (!c.dropped_) releaseClip(c);
  sweep();
}

// Takes a point in the clip's own coordinates. Boxes include their left and top edges and exclude
// the right and bottom ones, so two that touch do not both claim a point on the shared edge. A hit
// area adds to the art and does not replace it.
bool Stage::ownLookCovers(const Clip& c, double lx, double ly) const {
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
  // Last child first, as later children are drawn on top, and all of them before the clip's own
  // look.
  for (size_t i = c.children_.size(); i-- > 0;)
    if (Clip* hit = hitClip(*c.children_[i], xf, x, y)) return hit;
  Affine inv;
  if (!xf.invert(inv)) return nullptr;
  double lx, ly;
  inv.apply(x, y, lx, ly);
  return ownLookCovers(c, lx, ly) ? &c : nullptr;
}

// Collects the boxes with their transforms to the stage. A hit area stands in for the other looks,
// then the text box, then the art on the current frame. `depth` is how many levels of children are
// still followed: 0 means this clip alone.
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
  // The centre is tried first, then points off it, up to 25 a box: one of 200 by 60 starts at
  // local (100, 30), then (60, 30). A hit on a descendant counts as reaching the target.
  static constexpr double kAt[] = {0.5, 0.3, 0.7, 0.15, 0.85};
  for (const LookBox& b : boxes) {
    for (double fy : kAt) {
      for (double fx : kAt) {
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
  // The list grows while it is walked, since a lifted clip may hold further ones, which land after
  // it. That is the order in which buildDrawList draws them, and the loop below asks them
  // backwards.
  for (size_t i = 0; i < above.size(); ++i) {
    auto [clip, xf] = above[i];
    collectAbove(*clip, xf, above, true);
  }
  for (size_t i = above.size(); i-- > 0;)
    if (Clip* hit = hitClip(*above[i].first, above[i].second, x, y, true)) return hit;
  return hitClip(*root_, Affine{}, x, y);
}

// --- drawing

void Stage::drawClip(const Clip& c, const Affine& parentXf, double parentAlpha, DrawList& out,
                     std::vector<Above>& above, bool lifted) const {
  if (!c.visible_) return;
  if (c.data_->above && !lifted) {
    // Put off with its parent's transform and alpha, so it ends up in the same place when
    // buildDrawList draws it later.
    above.push_back({&c, parentXf, parentAlpha});
    return;
  }
  Affine xf = parentXf * c.localTransform();
  double alpha = parentAlpha * c.pose_.a;
  // Ends the whole subtree, lifted windows inside it included.
  if (alpha <= 0) return;
  if (c.isTextField()) {
    const auto& tf = static_cast<const TextField&>(c);
    if (tf.text().empty()) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = tf.text();
    // Points at the field's own style, so the item must not be used after the clip is freed.
    item.style = &tf.style();
    item.w = tf.boxW();
    item.h = tf.boxH();
    item.xf = xf;
    item.alpha = alpha;
    out.items.push_back(item);
    return;
  }
  // Art and children in placement order, so a frame's layers stack as the data lists them.
  size_t ci = 0;
  for (const Layer& layer : c.data_->layers) {
    if (layer.kind == Layer::Kind::Art) {
      if (!layer.visible || !layer.onFrame(c.frame_)) continue;
      Pose p = layer.poseAt(c.frame_);
      if (p.a <= 0) continue;
      DrawItem item;
      item.art = layer.art;
      item.w = layer.w;
      item.h = layer.h;
      item.xf = xf * Affine::make(p.x, p.y, p.sx, p.sy, p.r);
      item.alpha = alpha * p.a;
      out.items.push_back(item);
      continue;
    }
    // Walks children_ alongside the layers, comparing layer addresses, which follow list order
    // within one vector. It relies on placed children standing in layer order ahead of those added
    // by code. With layers art, A, art, B and A absent on this frame, B waits at ci until its own
    // layer comes.
    while (ci < c.children_.size() && c.children_[ci]->layer_ && c.children_[ci]->layer_ < &layer)
      ++ci;
    if (ci < c.children_.size() && c.children_[ci]->layer_ == &layer)
      drawClip(*c.children_[ci], xf, alpha, out, above);
  }
  for (const auto& child : c.children_)
    if (!child->layer_) drawClip(*child, xf, alpha, out, above);  // added by code: on top
}

void Stage::buildDrawList(DrawList& out) const {
  out.clear();
  if (!root_) return;
  std::vector<Above> above;
  drawClip(*root_, Affine{}, 1.0, out, above);
  for (size_t i = 0; i < above.size(); ++i) {
    Above a = above[i];  // drawing it may add more
    drawClip(*a.clip, a.parentXf, a.parentAlpha, out, above, true);
  }
}

}  // namespace rt
