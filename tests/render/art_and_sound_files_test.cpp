// Everything the game names must be there: each picture placed by the scene data (its
// templates filled in for every place the holding class is put) is an SVG that librsvg reads
// and draws, and each sound effect and music file the code or the data asks for has a file.
#ifdef WH_HAVE_RENDERER

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/assets.h"
#include "runtime/scene_data.h"

namespace {

namespace fs = std::filesystem;

std::string fill(std::string s, const std::string& key, const std::string& value) {
  for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
  return s;
}

// Art ids of every class reachable from the root by placement, with the class that asks.
std::map<std::string, std::string> placedArt(const rt::SceneData& data) {
  std::map<std::string, std::string> art;  // id -> first class that places it
  // (class, its instance name, its parent's instance name)
  using Place = std::tuple<std::string, std::string, std::string>;
  std::set<Place> seen;
  std::vector<Place> todo{{"appRootMc", "root", ""}};
  while (!todo.empty()) {
    Place p = todo.back();
    todo.pop_back();
    if (!seen.insert(p).second) continue;
    const auto& [cls, instance, parent] = p;
    const rt::ClassData* cd = data.find(cls);
    if (!cd) continue;  // the start-up check names classes no data defines
    for (const rt::Layer& l : cd->layers) {
      if (l.kind == rt::Layer::Kind::Art) art.emplace(l.art, cls);
      if (l.kind != rt::Layer::Kind::Clip) continue;
      std::string child = fill(fill(l.className, "{name}", instance), "{parent}", parent);
      todo.emplace_back(child, l.name, instance);
    }
  }
  return art;
}

// Why an SVG can't be drawn, or empty.
std::string svgFault(const std::string& path) {
  GError* err = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!h) {
    std::string why = err ? err->message : "unreadable";
    if (err) g_error_free(err);
    return why;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(s);
  RsvgRectangle viewport{0, 0, 64, 64};
  std::string why;
  if (!rsvg_handle_render_document(h, cr, &viewport, &err)) {
    why = err ? err->message : "does not draw";
    if (err) g_error_free(err);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  g_object_unref(h);
  return why;
}

TEST(GameFiles, EveryPlacedPictureIsAnSvgThatDraws) {
  rt::SceneData data;
  const std::string assets = platform::assetDir();
  ASSERT_EQ(platform::loadScenes(data, assets), "");
  auto art = placedArt(data);
  ASSERT_GT(art.size(), 300u) << "the walk from the root reached only part of the game";
  std::vector<std::string> faults;
  for (const auto& [id, cls] : art) {
    std::string path = assets + "/art/" + id + ".svg";
    if (!fs::is_regular_file(path)) {
      faults.push_back(id + " (placed by " + cls + "): no file " + path);
    } else if (std::string why = svgFault(path); !why.empty()) {
      faults.push_back(id + " (placed by " + cls + "): " + why);
    }
  }
  std::ostringstream all;
  for (const auto& f : faults) all << "\n  " << f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " pictures can't be drawn:" << all.str();
}

// Every string literal of the code and the scene data that names an effect class ("tyaSE")
// or a music file ("bgm1.mp3").
std::set<std::string> namedSounds(const std::regex& pattern) {
  std::set<std::string> names;
  const fs::path root = fs::path(WH_TEST_DIR).parent_path();
  for (const char* dir : {"src", "assets/scenes"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
      auto ext = e.path().extension();
      if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
      std::ifstream in(e.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
        names.insert((*m)[1]);
    }
  }
  return names;
}

TEST(GameFiles, EverySoundAndMusicTheGameAsksForHasAFile) {
  const std::string assets = platform::assetDir();
  auto effects = namedSounds(std::regex("\"([A-Za-z0-9]+SE)\""));
  auto music = namedSounds(std::regex("\"([A-Za-z0-9_]+\\.mp3)\""));
  ASSERT_GE(effects.size(), 19u);
  ASSERT_FALSE(music.empty());
  for (const auto& e : effects)
    EXPECT_TRUE(fs::is_regular_file(assets + "/sounds/" + e + ".ogg"))
        << "effect " << e << ": no assets/sounds/" << e << ".ogg";
  for (const auto& m : music)
    EXPECT_TRUE(fs::is_regular_file(assets + "/music/" + m)) << "music " << m << ": no file";
}

}  // namespace

#endif  // WH_HAVE_RENDERER
