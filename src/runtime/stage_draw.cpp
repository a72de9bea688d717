// The draw list: the tree walked in placement order, windows drawn above everything.
#include "runtime/stage.h"

namespace rt {

// --- drawing

void Stage::drawClip(const Clip& c, const Affine& parentXf, double parentAlpha, DrawList& out,
                     std::vector<Above>& above, bool lifted) const {
  if (!c.visible_) return;
  if (c.data_->above && !lifted) {
    above.push_back({&c, parentXf, parentAlpha});
    return;
  }
  Affine xf = parentXf * c.localTransform();
  double alpha = parentAlpha * c.pose_.a;
  if (alpha <= 0) return;
  if (c.isTextField()) {
    const auto& tf = static_cast<const TextField&>(c);
    if (tf.text().empty()) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = tf.text();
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
