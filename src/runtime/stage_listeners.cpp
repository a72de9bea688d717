// Handlers: attaching, dispatching over a snapshot, and what goes with a dropped clip.
#include "runtime/stage.h"

namespace rt {

// --- handlers

void Stage::listen(Listener l) {
  auto& list = listeners_[static_cast<int>(l.type)];
  for (const auto& existing : list)
    if (existing->target == l.target && existing->key == l.key) return;  // already attached
  auto p = std::make_unique<Listener>(std::move(l));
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
  for (const auto& l : listeners_[static_cast<int>(type)])
    if (target.clip == nullptr && target.id == 0 ? true : l->target == target)
      snap.push_back(l.get());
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
  playingChanged_ = true;  // the playing list must not keep a clip that is about to be freed
  graveyard_.push_back(std::move(c));
}

void Stage::sweep() {
  if (dispatchDepth_ > 0) return;
  graveyard_.clear();
  deadListeners_.clear();
}

}  // namespace rt
