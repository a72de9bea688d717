#include "runtime/clip.h"

#include <atomic>
#include <cassert>

#include "runtime/stage.h"

namespace rt {

Clip::~Clip() {
  // Every handler this clip attached, or that listens to it, must be gone by now: the stage
  // detaches them when the clip is dropped. One left behind would call into freed memory.
  assert(attached_ == 0 && "a freed clip still has handlers registered");
}

std::string Clip::path() const {
  if (!parent_) return "root";
  std::string p;
  for (const Clip* c = this; c && c->parent_; c = c->parent_)
    p = p.empty() ? c->name_ : c->name_ + "." + p;
  return p;
}

Clip* Clip::findChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Clip* Clip::findChild(ChildLink& link) const {
  if (childrenVersion_ == 0 || link.parent_ != this || link.version_ != childrenVersion_) {
    link.child_ = findChild(link.name_);
    link.parent_ = this;
    link.version_ = childrenVersion_;
  }
  return link.child_;
}

Clip& Clip::child(ChildLink& link) {
  if (Clip* c = findChild(link)) return *c;
  return child(link.name_);  // fails as by name
}

void Clip::childrenChanged() {
  // Numbered across every stage, so a clip made where a freed one was is never taken for it.
  static std::atomic<uint64_t> versions{0};
  childrenVersion_ = stage_ ? versions.fetch_add(1, std::memory_order_relaxed) + 1 : 0;
}

Clip& Clip::child(std::string_view name) {
  if (Clip* c = findChild(name)) return *c;
  std::string msg = "missing child " + path() + "." + std::string(name) + " (class " + className() +
                    ", frame " + std::to_string(frame_) + ")";
  // A clip of no stage (a stand-in itself) stands in for its own children.
  if (!stage_) return *this;
  stage_->fail(msg);
  return stage_->inert();
}

std::string_view Clip::currentLabel() const {
  // Labels are the class's and never change: look again only when the frame did.
  if (labelOfFrame_ != frame_) {
    label_ = data_->labelAt(frame_);
    labelOfFrame_ = frame_;
  }
  return label_;
}

int Clip::clampFrame(int frame) const {
  if (frame < 1) return 1;
  return frame > totalFrames() ? totalFrames() : frame;
}

int Clip::frameOfLabel(std::string_view label) {
  if (auto f = data_->labelFrame(label)) return *f;
  if (stage_)
    stage_->fail("unknown label \"" + std::string(label) + "\" on " + path() + " (class " +
                 className() + ")");
  return 0;
}

int Clip::frameOfLabel(Label& label) {
  if (label.classData_ != data_) {
    auto f = data_->labelFrame(label.name_);
    if (!f) return frameOfLabel(label.name_);  // not cached: it fails each time, as by name
    label.classData_ = data_;
    label.frame_ = *f;
  }
  return label.frame_;
}

void Clip::setPlaying(bool playing) {
  // The stage keeps the clips that play; one that starts must join them.
  if (playing && !playing_ && stage_) stage_->playingChanged_ = true;
  playing_ = playing;
}

void Clip::gotoAndStop(int frame) {
  moveTo(frame, false);
}
void Clip::gotoAndPlay(int frame) {
  moveTo(frame, true);
}
void Clip::gotoAndStop(std::string_view label) {
  if (int f = frameOfLabel(label)) moveTo(f, false);
}
void Clip::gotoAndPlay(std::string_view label) {
  if (int f = frameOfLabel(label)) moveTo(f, true);
}
void Clip::gotoAndStop(Label& label) {
  if (int f = frameOfLabel(label)) moveTo(f, false);
}
void Clip::gotoAndPlay(Label& label) {
  if (int f = frameOfLabel(label)) moveTo(f, true);
}

void Clip::play() {
  if (stage_ && totalFrames() > 1) setPlaying(true);
}

void Clip::runCreated() {
  if (createdRun_) return;
  createdRun_ = true;
  created();
}

void Clip::moveTo(int frame, bool play) {
  if (!stage_ || dropped_) return;
  if (frame_ == 0) runCreated();  // moved by a sibling before its own turn came
  frame = clampFrame(frame);
  setPlaying(play && totalFrames() > 1);
  if (frame == frame_) return;  // moving to the frame it shows does nothing
  arrive(frame);
}

// Arriving at a frame: (1) drop the children the new frame does not place; (2) make, in
// placement order, the ones it places that do not exist yet, so that every child of the
// frame exists before any of their actions runs; then let each new child arrive at its own
// frame 1 (its children first, recursively), so the frame's children are ready before
// (3) the frame's action runs. A move made by any of those actions happens at once; when one
// moves this clip again, the newer arrival has done all the work and this one stops there.
void Clip::arrive(int frame) {
  frame_ = frame;
  const uint64_t mine = ++arrivals_;
  markChanged();

  for (size_t i = children_.size(); i-- > 0;) {
    // Children added by code (no layer) stay until code removes them.
    if (children_[i]->layer_ && !children_[i]->layer_->onFrame(frame)) {
      std::unique_ptr<Clip> gone = std::move(children_[i]);
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      childrenChanged();
      stage_->drop(std::move(gone));
    }
  }

  std::vector<Clip*> made;
  size_t at = 0;  // children_ stays sorted by placement (layer) order, code's children last
  for (const Layer& layer : data_->layers) {
    if (layer.kind == Layer::Kind::Art) continue;
    while (at < children_.size() && children_[at]->layer_ && children_[at]->layer_ < &layer) ++at;
    if (at < children_.size() && children_[at]->layer_ == &layer) {
      Clip& existing = *children_[at];
      if (layer.animated() && !existing.scripted_) existing.applyTimelinePose();
      ++at;
      continue;
    }
    if (!layer.onFrame(frame)) continue;
    std::unique_ptr<Clip> c = layer.kind == Layer::Kind::Text
                                  ? stage_->make({}, layer.name)
                                  : stage_->make(placedClassName(layer), layer.name);
    if (!c) continue;
    c->layer_ = &layer;
    c->parent_ = this;
    c->visible_ = layer.visible;
    if (auto* tf = dynamic_cast<TextField*>(c.get())) {
      const std::string* words = layer.ref.empty() ? nullptr : stage_->data().text(layer.ref);
      tf->text_ = words ? *words : layer.value;
      tf->style_ = layer.style;
      tf->w_ = layer.w;
      tf->h_ = layer.h;
    }
    c->applyTimelinePose();
    made.push_back(c.get());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), std::move(c));
    childrenChanged();
    ++at;
  }

  for (Clip* c : made) {
    // An earlier sibling's action may have moved this one already, or dropped it.
    if (c->dropped_ || c->frame_ != 0) continue;
    c->runCreated();
    if (!c->dropped_ && c->frame_ == 0) c->arrive(1);
    if (dropped_ || arrivals_ != mine) return;
  }

  if (data_->stops) stop();
  frameAction(frame);
}

std::string Clip::placedClassName(const Layer& layer) const {
  const std::string& cls = layer.className;
  if (cls.find('{') == std::string::npos) return cls;
  std::string out;
  for (size_t i = 0; i < cls.size();) {
    if (cls.compare(i, 6, "{name}") == 0) {
      out += name_;
      i += 6;
    } else if (cls.compare(i, 8, "{parent}") == 0) {
      out += parent_ ? parent_->name_ : std::string();
      i += 8;
    } else {
      out += cls[i++];
    }
  }
  return out;
}

Clip* Clip::addChild(std::string_view className, std::string_view instanceName) {
  if (!stage_ || dropped_) return nullptr;
  std::unique_ptr<Clip> made = stage_->make(className, instanceName);
  if (!made) return nullptr;
  Clip* c = made.get();
  c->parent_ = this;
  children_.push_back(std::move(made));  // on top of everything the timeline placed
  childrenChanged();
  markChanged();
  c->runCreated();
  if (!c->dropped_ && c->frame_ == 0) c->arrive(1);
  return c->dropped_ ? nullptr : c;
}

void Clip::removeChild(Clip& c) {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &c) {
      std::unique_ptr<Clip> gone = std::move(children_[i]);
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      childrenChanged();
      stage_->drop(std::move(gone));
      return;
    }
  }
}

void Clip::applyTimelinePose() {
  if (!layer_ || !parent_) return;
  pose_ = layer_->poseAt(parent_->frame_);
  markChanged();
}

void Clip::markChanged() {
  if (stage_) stage_->markChanged();
}

void Clip::setX(double v) {
  scripted_ = true;
  if (pose_.x != v) pose_.x = v, markChanged();
}
void Clip::setY(double v) {
  scripted_ = true;
  if (pose_.y != v) pose_.y = v, markChanged();
}
void Clip::setPosition(double x, double y) {
  setX(x);
  setY(y);
}
void Clip::setAlpha(double v) {
  scripted_ = true;
  if (pose_.a != v) pose_.a = v, markChanged();
}
void Clip::setVisible(bool v) {
  if (visible_ != v) visible_ = v, markChanged();
}
void Clip::setScale(double sx, double sy) {
  scripted_ = true;
  if (pose_.sx != sx || pose_.sy != sy) pose_.sx = sx, pose_.sy = sy, markChanged();
}
void Clip::setRotation(double deg) {
  scripted_ = true;
  if (pose_.r != deg) pose_.r = deg, markChanged();
}

Affine Clip::worldTransform() const {
  Affine xf = localTransform();
  for (const Clip* p = parent_; p; p = p->parent_) xf = p->localTransform() * xf;
  return xf;
}

bool Clip::globalToLocal(double gx, double gy, double& lx, double& ly) const {
  Affine inv;
  if (!worldTransform().invert(inv)) return false;
  inv.apply(gx, gy, lx, ly);
  return true;
}

void Clip::listen(EventType type, EventTarget target, HandlerKey key,
                  std::function<void(Event&)> fn) {
  if (!stage_ || dropped_) return;
  stage_->listen(Listener{type, target, this, key, std::move(fn)});
}

void Clip::unlisten(EventType type, EventTarget target, HandlerKey key) {
  if (stage_) stage_->unlisten(type, target, key);
}

bool Clip::hasListener(EventType type, EventTarget target, HandlerKey key) const {
  return stage_ && stage_->hasListener(type, target, key);
}

SaveStore& Clip::store() const {
  return stage_->services().store;
}
Services& Clip::services() const {
  return stage_->services();
}

void TextField::setText(std::string t) {
  if (t != text_) {
    text_ = std::move(t);
    if (stage_) stage_->markChanged();
  }
}

}  // namespace rt
