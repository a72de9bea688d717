/*
 * Turns JSON scene documents into ClassData records and a table of texts, and answers questions
 * about them: the pose of a layer on a frame, the frame of a label, the layer that places a child.
 * SceneData::load parses a document, lets Reader fill and check one ClassData per entry, and moves
 * them into classes_ after the last one has passed, so a faulty document adds nothing. loadTexts
 * keeps the same rule with two passes. The lookups rely on the checks made while reading, above
 * all that keyframes rise strictly.
 */
#include "runtime/scene_data.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace rt {
namespace {

using json = nlohmann::json;

// Reading is strict about kinds and lenient about absent optional fields; any fault becomes
// one error text that names the file, the class and the layer.
struct Reader {
  std::string error;

  // Keeps the first fault and returns false, so a check can end with `return fail(...)` and the
  // false travels up through layer and cls to load.
  bool fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }

  // An absent field is no fault and leaves `out` alone, which is how the defaults in Layer and
  // Pose stay in force.
  bool number(const json& o, const char* key, double& out, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_number()) return fail(where, std::string("\"") + key + "\" must be a number");
    out = it->get<double>();
    if (!std::isfinite(out)) return fail(where, std::string("\"") + key + "\" must be finite");
    return true;
  }

  // Unlike number, leaves `out` unset when the field is absent, so poseAt can tell a key that
  // names x as 0 from one that does not name it.
  bool optNumber(const json& o, const char* key, std::optional<double>& out,
                 const std::string& where) {
    if (!o.contains(key)) return true;
    double v = 0;
    if (!number(o, key, v, where)) return false;
    out = v;
    return true;
  }

  bool text(const json& o, const char* key, std::string& out, const std::string& where,
            bool required) {
    auto it = o.find(key);
    if (it == o.end()) return required ? fail(where, std::string("needs \"") + key + "\"") : true;
    if (!it->is_string()) return fail(where, std::string("\"") + key + "\" must be text");
    out = it->get<std::string>();
    if (required && out.empty()) return fail(where, std::string("\"") + key + "\" is empty");
    return true;
  }

  static bool parseColor(const std::string& s, uint32_t& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < 7; ++i) {
      char ch = s[i];
      int d = (ch >= '0' && ch <= '9')   ? ch - '0'
              : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
              : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                         : -1;
      if (d < 0) return false;
      // In "#5a3e36", 5 and then a give 5 * 16 + 10 = 90, which is 0x5a, and the six digits end as
      // 0x5a3e36.
      v = v * 16 + static_cast<uint32_t>(d);
    }
    out = v;
    return true;
  }

  bool layer(const json& o, const ClassData& cls, Layer& l, const std::string& where) {
    if (!o.is_object()) return fail(where, "a layer must be an object");
    // The bools add up as 0 or 1, so a layer naming none of the three gives 0, one naming two
    // gives 2, and both are refused.
    int kinds = o.contains("art") + o.contains("clip") + o.contains("text");
    if (kinds != 1) return fail(where, "a layer is exactly one of \"art\", \"clip\", \"text\"");
    if (o.contains("art")) {
      l.kind = Layer::Kind::Art;
      if (!text(o, "art", l.art, where, true)) return false;
    } else if (o.contains("clip")) {
      l.kind = Layer::Kind::Clip;
      if (!text(o, "clip", l.name, where, true) || !text(o, "class", l.className, where, true))
        return false;
    } else {
      l.kind = Layer::Kind::Text;
      if (!text(o, "text", l.name, where, true)) return false;
      if (!text(o, "value", l.value, where, false)) return false;
      if (!text(o, "ref", l.ref, where, false)) return false;
      if (!number(o, "size", l.style.size, where)) return false;
      std::string color, align;
      if (!text(o, "color", color, where, false) || !text(o, "align", align, where, false))
        return false;
      if (!color.empty() && !parseColor(color, l.style.color))
        return fail(where, "\"color\" must be #rrggbb");
      if (align == "center")
        l.style.align = TextAlign::Center;
      else if (align == "right")
        l.style.align = TextAlign::Right;
      else if (!align.empty() && align != "left")
        return fail(where, "\"align\" must be left, center or right");
      if (auto it = o.find("bold"); it != o.end()) {
        if (!it->is_boolean()) return fail(where, "\"bold\" must be true or false");
        l.style.bold = it->get<bool>();
      }
    }
    l.from = 1;
    l.to = cls.frames;
    if (auto it = o.find("frames"); it != o.end()) {
      if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
          !(*it)[1].is_number_integer())
        return fail(where, "\"frames\" must be [from, to]");
      // Compared as long long before narrowing to int, so a huge number in the data cannot wrap
      // into the valid range.
      long long f = (*it)[0].get<long long>(), t = (*it)[1].get<long long>();
      if (f < 1 || t < f || t > cls.frames)
        return fail(where, "\"frames\" must lie within 1.." + std::to_string(cls.frames));
      l.from = static_cast<int>(f);
      l.to = static_cast<int>(t);
    }
    if (!number(o, "x", l.pose.x, where) || !number(o, "y", l.pose.y, where) ||
        !number(o, "sx", l.pose.sx, where) || !number(o, "sy", l.pose.sy, where) ||
        !number(o, "r", l.pose.r, where) || !number(o, "a", l.pose.a, where) ||
        !number(o, "w", l.w, where) || !number(o, "h", l.h, where))
      return false;
    if (l.kind != Layer::Kind::Clip && (l.w <= 0 || l.h <= 0))
      return fail(where, "art and text layers need a positive \"w\" and \"h\"");
    if (auto it = o.find("visible"); it != o.end()) {
      if (!it->is_boolean()) return fail(where, "\"visible\" must be true or false");
      l.visible = it->get<bool>();
    }
    if (auto it = o.find("keys"); it != o.end()) {
      if (!it->is_array()) return fail(where, "\"keys\" must be a list");
      // Starting at 0 refuses frame 0 and below, and `f <= last` refuses a repeat. Strictly rising
      // frames keep the divisor in poseAt above zero.
      int last = 0;
      for (const json& k : *it) {
        if (!k.is_object() || !k.contains("f") || !k["f"].is_number_integer())
          return fail(where, "each key needs an integer \"f\"");
        Keyframe kf;
        long long f = k["f"].get<long long>();
        if (f <= last || f > cls.frames)
          return fail(where, "keys must be in rising frame order within the class's frames");
        kf.frame = static_cast<int>(f);
        last = kf.frame;
        if (!optNumber(k, "x", kf.x, where) || !optNumber(k, "y", kf.y, where) ||
            !optNumber(k, "sx", kf.sx, where) || !optNumber(k, "sy", kf.sy, where) ||
            !optNumber(k, "r", kf.r, where) || !optNumber(k, "a", kf.a, where))
          return false;
        l.keys.push_back(kf);
      }
    }
    return true;
  }

  bool cls(const json& o, ClassData& c, const std::string& file) {
    if (!o.is_object()) return fail(file, "a class must be an object");
    if (!text(o, "name", c.name, file, true)) return false;
    std::string where = file + ": " + c.name;
    auto fr = o.find("frames");
    // Read before labels and layers, since both are checked against c.frames, which stays 1 when
    // the field is absent.
    if (fr != o.end()) {
      if (!fr->is_number_integer() || fr->get<long long>() < 1 || fr->get<long long>() > 100000)
        return fail(where, "\"frames\" must be a whole number from 1");
      c.frames = static_cast<int>(fr->get<long long>());
    }
    if (auto it = o.find("labels"); it != o.end()) {
      if (!it->is_object()) return fail(where, "\"labels\" must be an object");
      for (auto& [label, frame] : it->items()) {
        if (!frame.is_number_integer() || frame.get<long long>() < 1 ||
            frame.get<long long>() > c.frames)
          return fail(where, "label \"" + label + "\" must name a frame of the class");
        c.labels[label] = static_cast<int>(frame.get<long long>());
      }
    }
    // Pairs a field name with its flag's address; a flag the data does not name keeps its default,
    // which is true for hits.
    for (auto [key, flag] : {std::pair{"plain", &c.plain}, std::pair{"stops", &c.stops},
                             std::pair{"hits", &c.hits}, std::pair{"above", &c.above}}) {
      if (auto it = o.find(key); it != o.end()) {
        if (!it->is_boolean())
          return fail(where, std::string("\"") + key + "\" must be true or false");
        *flag = it->get<bool>();
      }
    }
    if (!text(o, "code", c.code, where, false)) return false;
    if (auto it = o.find("props"); it != o.end()) {
      if (!it->is_object()) return fail(where, "\"props\" must be an object of texts");
      for (auto& [key, v] : it->items()) {
        if (!v.is_string()) return fail(where, "prop \"" + key + "\" must be text");
        c.props[key] = v.get<std::string>();
      }
    }
    if (auto it = o.find("hit"); it != o.end()) {
      if (!it->is_array() || it->size() != 4) return fail(where, "\"hit\" must be [x, y, w, h]");
      double v[4];
      for (int i = 0; i < 4; ++i) {
        if (!(*it)[i].is_number()) return fail(where, "\"hit\" must be [x, y, w, h]");
        v[i] = (*it)[i].get<double>();
      }
      c.hit = HitRect{v[0], v[1], v[2], v[3]};
    }
    if (auto it = o.find("layers"); it != o.end()) {
      if (!it->is_array()) return fail(where, "\"layers\" must be a list");
      for (size_t i = 0; i < it->size(); ++i) {
        Layer l;
        if (!layer((*it)[i], c, l, where + " layer " + std::to_string(i + 1))) return false;
        if (l.kind != Layer::Kind::Art) {
          // Inclusive ranges overlap when each starts no later than the other ends: 1..10 and
          // 10..20 clash on frame 10, while 1..9 and 10..20 do not. A name may thus repeat on
          // separate ranges, but one frame never has two children of the same name.
          for (const Layer& other : c.layers) {
            if (other.kind != Layer::Kind::Art && other.name == l.name && other.from <= l.to &&
                l.from <= other.to)
              return fail(where, "two children named \"" + l.name + "\" on one frame");
          }
        }
        c.layers.push_back(std::move(l));
      }
    }
    return true;
  }
};

double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

}  // namespace

// With keys {f 1, x 100, y 900} and {f 12, y 880, r 10}, frame 6 gives t = 5 / 11, about 0.45, so
// y is about 890.9 and r about 4.5. x stays 100, carried on from the first key.
Pose Layer::poseAt(int frame) const {
  if (keys.empty()) return pose;
  // Resolve each key's full pose (fields carry on), then interpolate between the two keys
  // around the frame; before the first key and after the last the nearest key holds.
  Pose prev = pose, cur = pose;
  // 0 means no key has been passed yet; real key frames start at 1.
  int prevFrame = 0;
  for (const Keyframe& k : keys) {
    cur = prev;
    if (k.x) cur.x = *k.x;
    if (k.y) cur.y = *k.y;
    if (k.sx) cur.sx = *k.sx;
    if (k.sy) cur.sy = *k.sy;
    if (k.r) cur.r = *k.r;
    if (k.a) cur.a = *k.a;
    if (frame <= k.frame) {
      // Up to the first key its pose holds, with no blend from the layer's own pose; on a key's
      // frame the key is returned exactly.
      if (prevFrame == 0 || frame == k.frame) return cur;
      double t = double(frame - prevFrame) / double(k.frame - prevFrame);
      return {lerp(prev.x, cur.x, t),   lerp(prev.y, cur.y, t), lerp(prev.sx, cur.sx, t),
              lerp(prev.sy, cur.sy, t), lerp(prev.r, cur.r, t), lerp(prev.a, cur.a, t)};
    }
    prev = cur;
    prevFrame = k.frame;
  }
  return prev;
}

std::optional<int> ClassData::labelFrame(std::string_view label) const {
  auto it = labels.find(label);
  if (it == labels.end()) return std::nullopt;
  return it->second;
}

// The map runs in name order, not frame order, so all labels are looked at. With a on 1 and b on
// 25, frame 24 gives a and frame 25 gives b; of two labels on one frame the first by name wins.
// The view points at the map's key and lasts as long as the class data.
std::string_view ClassData::labelAt(int frame) const {
  std::string_view best;
  int bestFrame = 0;
  for (const auto& [label, f] : labels) {
    if (f <= frame && f > bestFrame) {
      best = label;
      bestFrame = f;
    }
  }
  return best;
}

// A name may be used by several layers on separate frame ranges; the first in the list is
// returned, whatever the current frame.
const Layer* ClassData::childLayer(std::string_view instance) const {
  for (const Layer& l : layers)
    if (l.kind != Layer::Kind::Art && l.name == instance) return &l;
  return nullptr;
}

std::string SceneData::load(std::string_view text, std::string_view fileName) {
  std::string file(fileName);
  json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return file + ": not valid JSON";
  if (!doc.is_object() || !doc.contains("classes") || !doc["classes"].is_array())
    return file + ": needs a \"classes\" list";
  Reader r;
  // Holds the classes until the whole document has passed; a return on a fault frees them and
  // leaves classes_ untouched.
  std::vector<std::unique_ptr<ClassData>> loaded;
  for (const json& c : doc["classes"]) {
    auto cd = std::make_unique<ClassData>();
    if (!r.cls(c, *cd, file)) return r.error;
    // Checks names taken by earlier documents; the loop below checks those of this one, which are
    // not in classes_ yet.
    if (classes_.count(cd->name)) return file + ": class " + cd->name + " is defined twice";
    for (const auto& other : loaded)
      if (other->name == cd->name) return file + ": class " + cd->name + " is defined twice";
    loaded.push_back(std::move(cd));
  }
  for (auto& cd : loaded) {
    std::string name = cd->name;
    // The map owns the class through a pointer, so addresses given out by find stay good as later
    // documents are loaded.
    classes_.emplace(std::move(name), std::move(cd));
  }
  return {};
}

std::string SceneData::loadTexts(std::string_view text, std::string_view fileName) {
  std::string file(fileName);
  json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return file + ": not valid JSON";
  if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object())
    return file + ": needs a \"texts\" object";
  for (auto& [id, value] : doc["texts"].items()) {
    if (!value.is_string()) return file + ": text \"" + id + "\" must be text";
    if (texts_.count(id)) return file + ": text \"" + id + "\" is defined twice";
  }
  // Reached after every entry has passed, so a faulty document leaves texts_ as it was.
  for (auto& [id, value] : doc["texts"].items()) texts_[id] = value.get<std::string>();
  return {};
}

const std::string* SceneData::text(std::string_view id) const {
  auto it = texts_.find(id);
  return it == texts_.end() ? nullptr : &it->second;
}

const ClassData* SceneData::find(std::string_view className) const {
  auto it = classes_.find(className);
  return it == classes_.end() ? nullptr : it->second.get();
}

}  // namespace rt
