#include "platform/assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool holdsData(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "scenes", ec) && fs::is_directory(dir / "art", ec);
}

// Whether `path` lies inside `dir` (both made absolute and plain first).
bool inside(const fs::path& path, const fs::path& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  fs::path d = fs::weakly_canonical(dir, ec);
  if (ec) return false;
  auto [end, rest] = std::mismatch(d.begin(), d.end(), p.begin(), p.end());
  // A trailing separator leaves an empty last element.
  return end == d.end() || (std::next(end) == d.end() && end->empty());
}

}  // namespace

AssetLookup findAssets(const AssetSearch& search) {
  AssetLookup found;
  auto consider = [&](const fs::path& dir) {
    found.tried.push_back(dir.lexically_normal().string());
    if (holdsData(dir)) found.dir = found.tried.back();
    return !found.dir.empty();
  };
  if (!search.override.empty()) {
    consider(search.override);
    return found;
  }
  if (!search.executable.empty()) {
    fs::path prefix = fs::path(search.executable).parent_path().parent_path();
    if (consider(prefix / "share" / "whiskerhouse")) return found;
    if (consider(prefix / "share" / "games" / "whiskerhouse")) return found;
    // A program of the build, or a copy of one a test runs from elsewhere; never one that
    // stands in an installed tree's bin/ or games/, whose data is to be beside it.
    std::string folder = fs::path(search.executable).parent_path().filename().string();
    bool installed = folder == "bin" || folder == "games";
    if ((inside(search.executable, search.buildDir) || !installed) && consider(search.sourceAssets))
      return found;
  }
  return found;
}

AssetSearch processAssetSearch() {
  AssetSearch s;
  if (const char* dir = std::getenv(kDataDirVariable)) s.override = dir;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) s.executable = self.string();
#ifdef WH_BUILD_DIR
  s.buildDir = WH_BUILD_DIR;
#endif
  s.sourceAssets = WH_ASSET_DIR;
  return s;
}

std::string missingAssetsMessage(const AssetLookup& lookup) {
  std::string text = "the game's data (scenes, art, sounds, music) is in none of these folders:";
  for (const auto& dir : lookup.tried) text += " " + dir + ";";
  if (lookup.tried.empty()) text += " (this program's own path is unknown);";
  text += " set " + std::string(kDataDirVariable) + " to the folder that holds it";
  return text;
}

namespace {

const AssetLookup& processAssets() {
#ifdef __EMSCRIPTEN__
  // The page's files are packed into a virtual file system at one fixed place.
  static const AssetLookup lookup{WH_ASSET_DIR, {WH_ASSET_DIR}};
#else
  static const AssetLookup lookup = findAssets(processAssetSearch());
#endif
  return lookup;
}

}  // namespace

std::string assetDir() {
  return processAssets().dir;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::string loadScenes(rt::SceneData& data, const std::string& dir) {
  if (dir.empty()) return missingAssetsMessage(processAssets());
  fs::path scenes = fs::path(dir) / "scenes";
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(scenes, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) return "cannot read " + scenes.string() + ": " + ec.message();
  std::sort(files.begin(), files.end());  // the same order on every machine
  for (const auto& f : files) {
    auto text = readFile(f.string());
    if (!text) return "cannot read " + f.string();
    std::string err = data.load(*text, f.filename().string());
    if (!err.empty()) return err;
  }
  // The words the game shows, apart from the layout; the folder may be absent.
  std::vector<fs::path> textFiles;
  for (const auto& entry : fs::directory_iterator(fs::path(dir) / "text", ec))
    if (entry.path().extension() == ".json") textFiles.push_back(entry.path());
  std::sort(textFiles.begin(), textFiles.end());
  for (const auto& f : textFiles) {
    auto text = readFile(f.string());
    if (!text) return "cannot read " + f.string();
    std::string err = data.loadTexts(*text, "text/" + f.filename().string());
    if (!err.empty()) return err;
  }
  return {};
}

}  // namespace platform
