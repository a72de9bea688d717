// The stage: the clip tree, the class registry, the event queue and the tick.
//
// One tick, in this order:
//   1. deliver queued events one by one (input, lifecycle, back key, probe reports, sound
//      completions, extension reports);
//   2. advance every clip that was playing when the tick began, one frame each, in tree order;
//   3. run tick handlers in the order they were attached, over a snapshot: a handler removed
//      during the tick does not run, one added during the tick first runs on the next;
//   4. free the clips dropped during the tick.
// A dropped clip is unlinked at once and its handlers are gone at once; it is freed only at
// the end of the tick, so its own code may still be on the stack while it is dropped.
//
// One file per concern: stage_registry.cpp (making clips, paths, native extensions),
// stage_listeners.cpp (handlers, dropping and freeing), stage_tick.cpp, stage_input.cpp (the
// finger and hit testing), stage_draw.cpp, and stage_test_aids.cpp (finger events straight to
// a clip, for tests only; the game's input never goes that way).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/clip.h"
#include "runtime/draw_list.h"
#include "runtime/events.h"
#include "runtime/gesture.h"
#include "runtime/platform.h"
#include "runtime/save_store.h"
#include "runtime/scene_data.h"

namespace rt {

struct Services {
  WallClock& clock;
  Random& random;
  SaveStore& store;
  AudioDevice& audio;
  ReachabilityProbe& probe;
  WebOpener& web;
  ExtensionHost& extensions;
  Log& log;
  AppHost& app;
};

// A piece of a clip's look on its frame, in stage space: the box (0,0)-(w,h) under xf.
struct LookBox {
  Affine xf;
  double w = 0, h = 0;
};
// The pieces of the look of `c` and its shown children, `depth` levels down: its hit box
// where it has one, a text field's box, else its art layers on the frame.
void lookBoxes(const Clip& c, std::vector<LookBox>& out, int depth = 4);

// Makes clips by class name.
// A child the code asks for on a frame (number or label), and a label the code moves to.
// Each class declares its own as kChildNeeds / kLabelNeeds; the scene check holds the data to
// them, so a renamed or missing child fails at start, not in play.
struct ChildNeed {
  const char* className;
  const char* frame;
  const char* child;
};
struct LabelNeed {
  const char* className;
  const char* label;
};
struct Needs {
  std::span<const ChildNeed> children;
  std::span<const LabelNeed> labels;
};

class ClassRegistry {
 public:
  using Factory = std::unique_ptr<Clip> (*)();
  template <class T>
  void add(const std::string& className) {
    factories_[className] = [] { return std::unique_ptr<Clip>(new T()); };
    Needs n;
    if constexpr (requires { T::kChildNeeds; }) n.children = T::kChildNeeds;
    if constexpr (requires { T::kLabelNeeds; }) n.labels = T::kLabelNeeds;
    addNeeds(n);
  }
  // Needs the code asks of the data, in the order they were registered.
  void addNeeds(const Needs& n);
  const std::vector<Needs>& needs() const { return needs_; }
  // A class with no behaviour of its own (a picture, a decoration).
  void addPlain(const std::string& className) {
    factories_[className] = [] { return std::make_unique<Clip>(); };
  }
  bool has(std::string_view className) const { return factories_.count(std::string(className)); }
  std::unique_ptr<Clip> make(std::string_view className) const;
  const std::unordered_map<std::string, Factory>& factories() const { return factories_; }

 private:
  std::unordered_map<std::string, Factory> factories_;
  std::vector<Needs> needs_;
};

// Thrown in strict mode (tests, the script driver) when code or data is at fault: a missing
// child, an unknown label, a class no code registers.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A native extension opened by id: calls go to the host, status reports to the subscribers.
class NativeExtension {
 public:
  NativeExtension(Stage& stage, std::string id);
  ~NativeExtension();
  NativeExtension(const NativeExtension&) = delete;
  NativeExtension& operator=(const NativeExtension&) = delete;
  const std::string& id() const { return id_; }
  std::optional<std::string> call(const std::string& function,
                                  const std::vector<std::string>& args);
  void onStatus(std::function<void(const std::string& code, const std::string& level)> f) {
    onStatus_ = std::move(f);
  }

 private:
  friend class Stage;
  Stage& stage_;
  std::string id_;
  std::function<void(const std::string&, const std::string&)> onStatus_;
};

class Stage {
 public:
  static constexpr double kWidth = 720;
  static constexpr double kHeight = 1280;

  Stage(const SceneData& data, const ClassRegistry& registry, Services services);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Strict: faults of code or data throw Failure. Otherwise they are logged and ignored.
  void setStrict(bool strict) { strict_ = strict; }
  bool strict() const { return strict_; }
  void fail(const std::string& message);

  // Builds the root clip of `rootClass`, which enters its frame 1.
  void start(std::string_view rootClass);
  Clip* root() const { return root_.get(); }
  // A clip by dotted path from the root ("game.room3.papa"); "root" is the root itself.
  Clip* find(std::string_view path) const;

  // --- the shell's side
  void post(Event e);  // queued; delivered at the start of the next tick
  void tick();
  void deliverPending();  // delivers queued events now (and frees what they dropped)
  uint64_t ticks() const { return ticks_; }

  // True when something visible changed since the last clearChanged(); a still stage is not
  // drawn again.
  bool changed() const { return changed_; }
  void clearChanged() { changed_ = false; }
  void markChanged() { changed_ = true; }
  void buildDrawList(DrawList& out) const;

  // --- input
  // The topmost visible clip whose own look covers the stage point, or null.
  Clip* hitTest(double x, double y) const;
  // Finger events on a known clip, bubbling up from it (the script driver's tap P and so on).
  void pressClip(Clip& c);
  void releaseClip(Clip& c);
  void rollOutClip(Clip& c);
  void tapClip(Clip& c);
  // The clips a finger can reach now: targets of live tap, press and release handlers that
  // are on the stage and shown (they and every ancestor visible), each once. For random play.
  std::vector<Clip*> tapTargets() const;
  // A stage point where a finger lands on `target` or something of it, tried from the middle
  // of each piece of its look outwards; false when none can be reached (covered, hidden).
  bool reachablePoint(const Clip& target, double& x, double& y) const;
  void setGestureMode(bool on) { gestureMode_ = on; }
  bool gestureMode() const { return gestureMode_; }

  // --- handlers
  void listen(Listener l);
  void unlisten(EventType type, EventTarget target, const HandlerKey& key);
  bool hasListener(EventType type, EventTarget target, const HandlerKey& key) const;
  // The clip nearest to `from` (itself or an ancestor) with a handler of `type`.
  Clip* handlerClip(Clip* from, EventType type) const;
  size_t listenerCount() const;
  size_t listenerCount(EventType type) const { return listeners_[static_cast<int>(type)].size(); }

  // --- services
  Services& services() { return services_; }
  const SceneData& data() const { return data_; }
  const ClassRegistry& registry() const { return registry_; }
  std::unique_ptr<Clip> make(std::string_view className, std::string_view instanceName);

  // What a shipped game gets where code asks for a clip the data lacks, or of another class:
  // a clip of class T that belongs to no stage and ignores everything asked of it. One per
  // class and stage, so one game's stand-in never carries another's changes.
  template <class T = Clip>
  T& inert() {
    auto& slot = inert_[std::type_index(typeid(T))];
    if (!slot) {
      slot = std::make_unique<T>();
      slot->data_ = &inertData_;
    }
    return static_cast<T&>(*slot);
  }

  // One shared instance per stage of T, made on first use (the bridges' getInstance).
  template <class T>
  T& singleton() {
    auto it = singletons_.find(std::type_index(typeid(T)));
    if (it == singletons_.end()) {
      auto holder = std::make_unique<Holder<T>>(*this);
      T& ref = holder->value;
      singletons_.emplace(std::type_index(typeid(T)), std::move(holder));
      return ref;
    }
    return static_cast<Holder<T>*>(it->second.get())->value;
  }

 private:
  friend class Clip;
  friend class NativeExtension;
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    explicit Holder(Stage& s) : value(s) {}
    T value;
  };

  void deliver(Event& e);
  void dispatchTo(EventType type, EventTarget target, Event& e);
  void dispatchAll(EventType type, Event& e);
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  void fingerEvent(EventType type, Clip* from, double x, double y);
  void advancePlaying();
  void runTickHandlers();
  void sweep();
  void drop(std::unique_ptr<Clip> c);
  void notifyLeaving(Clip& c);
  void markDropped(Clip& c);
  void collectPlaying(Clip& c);
  // A clip whose class is drawn above everything, with where its parent put it.
  struct Above {
    const Clip* clip;
    Affine parentXf;
    double parentAlpha;
  };
  void drawClip(const Clip& c, const Affine& parentXf, double parentAlpha, DrawList& out,
                std::vector<Above>& above, bool lifted = false) const;
  using Lifted = std::vector<std::pair<Clip*, Affine>>;  // with the parent's transform
  void collectAbove(Clip& c, const Affine& parentXf, Lifted& out, bool lifted = false) const;
  Clip* hitClip(Clip& c, const Affine& parentXf, double x, double y, bool lifted = false) const;
  bool ownLookCovers(const Clip& c, double lx, double ly) const;

  const SceneData& data_;
  const ClassRegistry& registry_;
  Services services_;
  bool strict_ = true;
  std::unique_ptr<Clip> root_;
  std::vector<Event> queue_, delivering_;
  std::vector<std::unique_ptr<Listener>> listeners_[static_cast<int>(EventType::Count_)];
  std::deque<std::vector<Listener*>> snapshots_;  // one per dispatch nesting level
  std::vector<std::unique_ptr<Listener>> deadListeners_;
  std::vector<std::unique_ptr<Clip>> graveyard_;
  // The clips playing when the last tick's clips advanced, in tree order (each clip before
  // its children, children in placement order). Clips that stop leave it at the next tick's
  // advance; when a clip starts, a clip is made or one is dropped, it is gathered from the
  // tree afresh, which is the order it keeps.
  std::vector<Clip*> playing_;
  bool playingChanged_ = true;
  std::vector<NativeExtension*> extensions_;
  std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> singletons_;
  std::unordered_map<std::type_index, std::unique_ptr<Clip>> inert_;
  ClassData inertData_ = [] {
    ClassData d;
    d.name = "inert";
    return d;
  }();
  uint64_t ticks_ = 0;
  int dispatchDepth_ = 0;
  bool changed_ = true;
  bool gestureMode_ = false;
  bool tearingDown_ = false;
  // The finger: the clip under it when it went down, and whether it still counts as a tap.
  Clip* pressed_ = nullptr;
  bool rolledOut_ = false;
  SwipeRecognizer swipes_;
};

template <class T>
T& Clip::childAs(std::string_view name) {
  Clip& c = child(name);
  if (auto* t = dynamic_cast<T*>(&c)) return *t;
  stage().fail(path() + "." + std::string(name) + " is not of the class the code expects");
  return stage().inert<T>();
}

template <class T>
T& Clip::parentAs(ParentLink<T>& link) {
  if (T* t = link.of(*this)) return *t;
  return parentAs<T>();  // fails as that does
}

template <class T>
T& Clip::parentAs() {
  if (auto* t = dynamic_cast<T*>(parent_)) return *t;
  stage().fail(path() + ": parent is not of the class the code expects");
  return stage().inert<T>();
}

}  // namespace rt
