#include "runtime/art_ahead.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "runtime/stage.h"

namespace rt {

namespace {

// A class placing itself (or a circle of them) would never end; no real tree is this deep.
constexpr int kMaxDepth = 32;

// Nearest first; then the deeper clip's move; then the frame that comes sooner.
struct Order {
  int distance = 0;
  int depth = 0;
  int gap = 0;
  bool operator<(const Order& o) const {
    return std::tie(distance, o.depth, gap) < std::tie(o.distance, depth, o.gap);
  }
};

std::string placedName(const std::string& cls, const std::string& name,
                       const std::string& parentName) {
  if (cls.find('{') == std::string::npos) return cls;
  std::string out;
  for (size_t i = 0; i < cls.size();) {
    if (cls.compare(i, 6, "{name}") == 0) {
      out += name;
      i += 6;
    } else if (cls.compare(i, 8, "{parent}") == 0) {
      out += parentName;
      i += 8;
    } else {
      out += cls[i++];
    }
  }
  return out;
}

Affine poseTransform(const Pose& p) {
  return Affine::make(p.x, p.y, p.sx, p.sy, p.r);
}

// The first frame of `layer` after `current` (cyclically, as a playing clip wraps) and how
// many frames away it is.
std::pair<int, int> nextFrameOf(const Layer& layer, int current, int total) {
  if (layer.to > current) {
    int f = std::max(layer.from, current + 1);
    return {f, f - current};
  }
  return {layer.from, layer.from + total - current};
}

class Walker {
 public:
  Walker(const SceneData& data, int reach) : data_(data), reach_(reach) {}

  void live(const Clip& c, const Affine& parentXf, int depth, int base) {
    if (depth > kMaxDepth || base > reach_ || c.isTextField()) return;
    // Hidden now, shown by one change of the code's.
    if (!c.visible()) base = std::min(reach_ + 1, base + 1);
    if (base > reach_) return;
    Affine xf = parentXf * c.localTransform();
    const ClassData& cd = c.classData();
    int frame = c.currentFrame();
    for (const Layer& layer : cd.layers) {
      if (layer.kind == Layer::Kind::Text) continue;
      if (layer.onFrame(frame)) {
        // A placed child on this frame is on the stage: the walk below counts it.
        // What shows now keeps the drawing's order, back to front.
        if (layer.kind == Layer::Kind::Art) art(layer, xf, frame, {base, base ? depth : 0, 0});
        continue;
      }
      if (base + 1 > reach_) continue;
      auto [f, gap] = nextFrameOf(layer, frame, cd.frames);
      Order order{base + 1, depth, gap};
      if (layer.kind == Layer::Kind::Art) {
        art(layer, xf, f, order);
      } else {
        std::string cls =
            placedName(layer.className, c.name(), c.parent() ? c.parent()->name() : std::string());
        placed(cls, layer.name, c.name(), xf * poseTransform(layer.poseAt(f)), depth + 1, order);
      }
    }
    for (const auto& child : c.children()) live(*child, xf, depth + 1, base);
  }

  std::vector<ArtNeed> finish() {
    std::stable_sort(found_.begin(), found_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<ArtNeed> out;
    out.reserve(found_.size());
    std::map<std::tuple<std::string, long, long>, bool> seen;
    for (auto& [order, need] : found_) {
      auto key = std::make_tuple(need.art, std::lround(need.w * 1000), std::lround(need.h * 1000));
      if (seen.emplace(std::move(key), true).second) out.push_back(std::move(need));
    }
    return out;
  }

 private:
  void art(const Layer& layer, const Affine& xf, int frame, Order order) {
    if (!layer.visible || layer.art.empty()) return;
    Affine w = xf * poseTransform(layer.poseAt(frame));
    // As a renderer splits the transform: the x axis's length, and the rest of the area.
    double sx = std::hypot(w.a, w.b);
    if (sx <= 0) return;
    double sy = std::fabs((w.a * w.d - w.b * w.c) / sx);
    if (sy <= 0 || layer.w <= 0 || layer.h <= 0) return;
    found_.push_back({order, ArtNeed{layer.art, layer.w * sx, layer.h * sy, order.distance}});
  }

  // A clip of class `cls` that a move would place as `name`, arriving at its frame 1.
  void placed(const std::string& cls, const std::string& name, const std::string& parentName,
              const Affine& xf, int depth, Order order) {
    const ClassData* cd = data_.find(cls);
    if (!cd || depth > kMaxDepth || order.distance > reach_) return;
    for (const Layer& layer : cd->layers) {
      if (layer.kind == Layer::Kind::Text) continue;
      bool now = layer.onFrame(1);
      Order o = order;
      int f = 1;
      if (!now) {
        if (order.distance + 1 > reach_) continue;
        auto [next, gap] = nextFrameOf(layer, 1, cd->frames);
        f = next;
        o = {order.distance + 1, order.depth, order.gap + gap};
      }
      if (layer.kind == Layer::Kind::Art) {
        art(layer, xf, f, o);
      } else {
        // A child placed hidden is shown by one change of the code's.
        if (!layer.visible) o.distance += 1;
        placed(placedName(layer.className, name, parentName), layer.name, name,
               xf * poseTransform(layer.poseAt(f)), depth + 1, o);
      }
    }
  }

  const SceneData& data_;
  int reach_;
  std::vector<std::pair<Order, ArtNeed>> found_;
};

void hashShape(const Clip& c, uint64_t& h) {
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; };
  mix(reinterpret_cast<uintptr_t>(&c));
  // A playing clip's whole timeline is counted already; only a stop somewhere new is news.
  mix(c.isPlaying() ? 0 : static_cast<uint64_t>(c.currentFrame()));
  mix(c.visible() ? 1 : 2);
  mix(c.children().size());
  for (const auto& child : c.children()) hashShape(*child, h);
}

}  // namespace

std::vector<ArtNeed> artAhead(const Stage& stage, int reach) {
  Walker w(stage.data(), reach);
  if (const Clip* root = stage.root()) w.live(*root, Affine{}, 0, 0);
  return w.finish();
}

bool ArtAhead::update(const Stage& stage) {
  uint64_t h = 0xcbf29ce484222325ULL;
  if (const Clip* root = stage.root()) hashShape(*root, h);
  if (looked_ && h == shape_) return false;
  looked_ = true;
  shape_ = h;
  std::vector<ArtNeed> needs = artAhead(stage, reach_);
  bool same =
      needs.size() == needs_.size() && std::equal(needs.begin(), needs.end(), needs_.begin(),
                                                  [](const ArtNeed& x, const ArtNeed& y) {
                                                    return x.art == y.art && x.w == y.w &&
                                                           x.h == y.h && x.distance == y.distance;
                                                  });
  needs_ = std::move(needs);
  return !same;
}

}  // namespace rt
