// Scene data: the structure and layout of every clip class, loaded from assets/scenes/*.json.
//
// A class has a frame count, frame labels and layers. A layer is placed on a range of frames
// and is one of: a piece of art (an SVG drawn into a box), a named child clip of some class,
// or a named text field. Layers may carry keyframes, interpolated linearly, for small
// timeline animations. Behaviour is not here: it is the C++ class registered by the same
// name.
//
// File format:
//   { "classes": [ { "name": "titleMc", "frames": 26, "labels": {"upd": 25},
//       "hit": [x, y, w, h],                       // optional tap area of the clip's own look
//       "layers": [
//         {"art": "title/sky", "frames": [1, 24], "x": 0, "y": 0, "w": 720, "h": 1280},
//         {"clip": "logoMc", "class": "titleLogoMc", "frames": [1, 24], "x": 60, "y": 200},
//         {"text": "coinTextField", "x": 0, "y": 0, "w": 200, "h": 60, "size": 40,
//          "color": "#5a3e36", "align": "right", "bold": true, "value": "100"},
//         {"text": "story", …, "ref": "bird1.story2"},  // the words from assets/text/
//         {"art": "title/paw", "w": 80, "h": 80,
//          "keys": [{"f": 1, "x": 100, "y": 900}, {"f": 12, "y": 880, "r": 10, "a": 0.5}]}
//       ] } ] }
//   Layer fields: frames [from, to] (default: all), x, y, sx, sy (scale), r (degrees), a
//   (alpha), visible; keys override those per frame ("f" is the frame).
//   A child's class may name its placement: "{name}" stands for the instance name of the clip
//   that holds the layer and "{parent}" for that clip's parent's, so one class can give each
//   of its instances its own picture ("class": "{name}_item" in spot4Mc is "spot4Mc_item").
//   Class fields: "plain": true for a picture with no behaviour of its own (no code registers
//   it); "stops": true for a class that holds still on every frame it reaches; "code": the
//   registered behaviour to use when it is not the class's own name (several pictures, one
//   behaviour); "props": texts the behaviour reads ({"voice": "cat2SE"}); "hits": false for
//   an effect drawn over things that must still take the finger; "above": true for a window
//   whose dim covers the whole stage although the clip lives deep in it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/draw_list.h"

namespace rt {

struct Pose {
  double x = 0, y = 0, sx = 1, sy = 1, r = 0, a = 1;
};

struct Keyframe {
  int frame = 1;
  // Only the fields a key names change; the others carry on from the previous key.
  std::optional<double> x, y, sx, sy, r, a;
};

struct Layer {
  enum class Kind { Art, Clip, Text } kind = Kind::Art;
  std::string art;        // Art
  std::string name;       // Clip / Text: instance name
  std::string className;  // Clip
  int from = 1, to = 1;   // frames the layer is placed on, inclusive
  double w = 0, h = 0;    // Art / Text box
  Pose pose;
  bool visible = true;
  std::vector<Keyframe> keys;
  TextStyle style;    // Text
  std::string value;  // Text: initial text
  std::string ref;    // Text: id of a text in the texts data, which then gives the text

  bool onFrame(int f) const { return f >= from && f <= to; }
  bool animated() const { return !keys.empty(); }
  Pose poseAt(int frame) const;
};

struct HitRect {
  double x = 0, y = 0, w = 0, h = 0;
};

struct ClassData {
  std::string name;
  int frames = 1;
  std::map<std::string, int, std::less<>> labels;
  std::vector<Layer> layers;
  std::optional<HitRect> hit;
  bool plain = false;
  bool stops = false;
  bool hits = true;  // false: the clip and its children never take the finger (effects)
  // true: drawn over the whole stage and the first to take the finger, wherever the clip sits
  // in the tree (a room's window that dims everything, the main scene's bar included).
  bool above = false;
  std::string code;  // registered behaviour; empty: the class's own name
  std::map<std::string, std::string, std::less<>> props;

  const std::string& codeName() const { return code.empty() ? name : code; }
  // A text the behaviour reads; empty when the data gives none.
  std::string_view prop(std::string_view key) const {
    auto it = props.find(key);
    return it == props.end() ? std::string_view{} : std::string_view(it->second);
  }

  std::optional<int> labelFrame(std::string_view label) const;
  // The label of `frame`, or of the nearest labelled frame before it; empty when none.
  std::string_view labelAt(int frame) const;
  const Layer* childLayer(std::string_view instance) const;
};

class SceneData {
 public:
  // Adds the classes of one JSON document. Returns an error text naming the file and what
  // is wrong, or an empty string.
  std::string load(std::string_view json, std::string_view fileName);
  // Adds the texts of one JSON document {"texts": {"id": "text", …}} (assets/text/*.json):
  // the words the game shows, kept apart from the layout.
  std::string loadTexts(std::string_view json, std::string_view fileName);
  // The text of `id`, or null.
  const std::string* text(std::string_view id) const;
  const std::map<std::string, std::string, std::less<>>& texts() const { return texts_; }

  const ClassData* find(std::string_view className) const;
  const std::map<std::string, std::unique_ptr<ClassData>, std::less<>>& classes() const {
    return classes_;
  }

 private:
  std::map<std::string, std::unique_ptr<ClassData>, std::less<>> classes_;
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace rt
