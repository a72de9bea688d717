// Clips: instances of clip classes, with a timeline of frames, named children and handlers.
//
// Structure comes from scene data (ClassData); behaviour from the C++ class registered under
// the class name, which overrides frameAction() and attaches handlers. See stage.h for the
// order in which things happen within a tick.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/events.h"
#include "runtime/scene_data.h"
#include "runtime/value.h"

namespace rt {

class Stage;
class SaveStore;
struct Listener;
void releaseListener(Listener& l);
struct Services;

// A frame label the code moves to, kept by the clip that moves: its frame is looked up once
// for each class it is used on, not by name on every move.
class Label {
 public:
  explicit Label(std::string_view name) : name_(name) {}
  std::string_view name() const { return name_; }

 private:
  friend class Clip;
  std::string_view name_;
  const ClassData* classData_ = nullptr;  // the class `frame_` was found on
  int frame_ = 0;
};

// The parent of a clip as the class the code knows it to be, found once: a clip keeps its
// parent for as long as it is on the stage. Kept by the clip that asks (see parentAs).
template <class T>
class ParentLink {
 public:
  // The parent of `self` as a T, or null when it is none (or `self` has no parent).
  T* of(const Clip& self);

 private:
  const Clip* seen_ = nullptr;
  T* as_ = nullptr;
};

// A named child the code asks for often, kept by the clip that asks: it is looked up by name
// again only when the children of the clip it is asked of changed since.
class ChildLink {
 public:
  explicit ChildLink(std::string_view name) : name_(name) {}
  std::string_view name() const { return name_; }

 private:
  friend class Clip;
  std::string_view name_;
  const Clip* parent_ = nullptr;
  uint64_t version_ = 0;  // the parent's children as they were when it was found
  Clip* child_ = nullptr;
};

class Clip {
 public:
  Clip() = default;
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;
  virtual ~Clip();

  // --- identity and tree
  const std::string& name() const { return name_; }
  const ClassData& classData() const { return *data_; }
  const std::string& className() const { return data_->name; }
  Clip* parent() const { return parent_; }
  Stage& stage() const { return *stage_; }
  std::string path() const;  // dotted instance names from the root ("game.room3")
  bool dropped() const { return dropped_; }

  // A named child placed on the current frame. Asking for one that is not there is a fault
  // of code or data: loud in tests, logged in the shipped game (which gets an inert stand-in).
  Clip& child(std::string_view name);
  Clip* findChild(std::string_view name) const;
  Clip& child(ChildLink& link);
  Clip* findChild(ChildLink& link) const;
  template <class T>
  T& childAs(std::string_view name);
  // The parent as the class the code knows it to be.
  template <class T>
  T& parentAs();
  template <class T>
  T& parentAs(ParentLink<T>& link);
  // The nearest ancestor of class T, or null.
  template <class T>
  T* ancestor() const {
    for (Clip* c = parent_; c; c = c->parent_)
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Clip>>& children() const { return children_; }
  // A child made by code from a class name, placed above the timeline's children; it arrives
  // at its frame 1 before this returns. It stays on every frame until removeChild.
  Clip* addChild(std::string_view className, std::string_view instanceName);
  void removeChild(Clip& c);

  // --- timeline (frames from 1)
  int currentFrame() const { return frame_; }
  int totalFrames() const { return data_->frames; }
  std::string_view currentLabel() const;
  bool isPlaying() const { return playing_; }
  void gotoAndStop(int frame);  // "show"
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame);  // "play from"
  void gotoAndPlay(std::string_view label);
  void gotoAndStop(Label& label);
  void gotoAndPlay(Label& label);
  void stop() { playing_ = false; }
  void play();

  // --- look
  double x() const { return pose_.x; }
  double y() const { return pose_.y; }
  double alpha() const { return pose_.a; }
  bool visible() const { return visible_; }
  double scaleX() const { return pose_.sx; }
  double scaleY() const { return pose_.sy; }
  double rotation() const { return pose_.r; }
  void setX(double v);
  void setY(double v);
  void setPosition(double x, double y);
  void setAlpha(double v);
  void setVisible(bool v);
  void setScale(double sx, double sy);
  void setRotation(double deg);
  Affine localTransform() const {
    return Affine::make(pose_.x, pose_.y, pose_.sx, pose_.sy, pose_.r);
  }
  Affine worldTransform() const;
  // Stage point into this clip's local space.
  bool globalToLocal(double gx, double gy, double& lx, double& ly) const;

  // Text fields only (the built-in class of text layers); other clips ignore these.
  virtual bool isTextField() const { return false; }

  // --- named properties, for the script driver's `prop` and for tests
  virtual std::optional<Value> property(std::string_view) const { return std::nullopt; }

  // --- handlers attached by this clip (the owner); all gone when this clip is dropped
  template <class C>
  void addTick(void (C::*fn)()) {
    attach(EventType::Tick, {this, 0}, fn);
  }
  template <class C>
  void removeTick(void (C::*fn)()) {
    detach(EventType::Tick, {this, 0}, fn);
  }
  template <class C>
  void addTap(Clip& target, void (C::*fn)()) {
    attach(EventType::Tap, {&target, 0}, fn);
  }
  template <class C>
  void removeTap(Clip& target, void (C::*fn)()) {
    detach(EventType::Tap, {&target, 0}, fn);
  }
  // Any event: target clip (taps, press, release, roll-out), channel id (SoundComplete) or
  // none (stage-wide and application events).
  template <class C, class F>
  void attach(EventType type, EventTarget target, F C::*fn) {
    HandlerKey key = HandlerKey::of(this, fn);
    // Attached already: nothing to do, and no handler to wrap (code re-arms taps every tick).
    if (hasListener(type, target, key)) return;
    C* self = static_cast<C*>(this);
    if constexpr (std::is_invocable_v<F C::*, C*, Event&>) {
      listen(type, target, key, [self, fn](Event& e) { (self->*fn)(e); });
    } else {
      listen(type, target, key, [self, fn](Event&) { (self->*fn)(); });
    }
  }
  template <class C, class F>
  void detach(EventType type, EventTarget target, F C::*fn) {
    unlisten(type, target, HandlerKey::of(this, fn));
  }
  void listen(EventType type, EventTarget target, HandlerKey key, std::function<void(Event&)> fn);
  void unlisten(EventType type, EventTarget target, HandlerKey key);
  bool hasListener(EventType type, EventTarget target, HandlerKey key) const;

  // --- services, for game code
  SaveStore& store() const;
  Services& services() const;

  // Live listeners this clip owns or is the target of (debug bookkeeping).
  int attachedListeners() const { return attached_; }

 protected:
  // Runs each time the clip arrives at `frame`, after the frame's children exist.
  virtual void frameAction(int /*frame*/) {}
  // Runs once, after the clip is in the tree and before it arrives at frame 1.
  virtual void created() {}
  // Runs once when the clip is about to be dropped (children before their parent), while it
  // still has its parent, children and handlers; it must not move clips. Not run when the
  // whole stage goes away.
  virtual void leaving() {}

 private:
  friend class Stage;
  friend class TextField;
  friend void releaseListener(Listener& l);
  void arrive(int frame);
  void runCreated();
  void moveTo(int frame, bool play);
  int clampFrame(int frame) const;
  int frameOfLabel(std::string_view label);
  int frameOfLabel(Label& label);
  void setPlaying(bool playing);
  void childrenChanged();
  void applyTimelinePose();
  // The class a layer of this clip places, with "{name}" and "{parent}" filled in.
  std::string placedClassName(const Layer& layer) const;
  void markChanged();

  std::string name_;
  const ClassData* data_ = nullptr;
  const Layer* layer_ = nullptr;  // the parent's layer that placed this clip (null for the root)
  Clip* parent_ = nullptr;
  Stage* stage_ = nullptr;
  std::vector<std::unique_ptr<Clip>> children_;
  // Changes, to a number never used before, whenever children_ does (0: a clip of no stage,
  // whose children are never remembered).
  uint64_t childrenVersion_ = 0;
  int frame_ = 0;          // 0 until the first arrival
  uint64_t arrivals_ = 0;  // counts arrivals, so a nested move can end an outer one
  bool playing_ = true;
  bool dropped_ = false;
  bool scripted_ = false;
  bool createdRun_ = false;  // code moved it: the timeline no longer poses it
  bool visible_ = true;
  Pose pose_;
  int attached_ = 0;
  // currentLabel() as last found, and the frame it was found for.
  mutable std::string_view label_;
  mutable int labelOfFrame_ = -1;
};

template <class T>
T* ParentLink<T>::of(const Clip& self) {
  if (!self.parent() || self.parent() != seen_) {
    seen_ = self.parent();
    as_ = dynamic_cast<T*>(self.parent());
  }
  return as_;
}

// The built-in class of text layers.
class TextField : public Clip {
 public:
  bool isTextField() const override { return true; }
  const std::string& text() const { return text_; }
  void setText(std::string t);
  const TextStyle& style() const { return style_; }
  double boxW() const { return w_; }
  double boxH() const { return h_; }

 private:
  friend class Stage;
  friend class Clip;
  std::string text_;
  TextStyle style_;
  double w_ = 0, h_ = 0;
};

}  // namespace rt
