// The tick: queued events first, then playing clips, then tick handlers.
#include <algorithm>

#include "runtime/stage.h"

namespace rt {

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
  if (c.playing_) playing_.push_back(&c);
  for (auto& child : c.children_) collectPlaying(*child);
}

void Stage::advancePlaying() {
  if (!root_) return;
  // Only clips playing when the tick began advance; one made during this tick shows its
  // frame 1 for a whole tick first. The list holds every clip that plays, in tree order: a
  // clip that started, was made or was dropped since sends us to the tree once; else the
  // clips that stopped leave it.
  if (playingChanged_) {
    playingChanged_ = false;
    playing_.clear();
    collectPlaying(*root_);
  } else {
    std::erase_if(playing_, [](const Clip* c) { return !c->playing_; });
  }
  // What the arrivals below change reaches the list at the next tick, not this one.
  for (size_t i = 0, n = playing_.size(); i < n; ++i) {
    Clip* c = playing_[i];
    if (c->dropped_ || !c->playing_) continue;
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

}  // namespace rt
