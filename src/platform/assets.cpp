#include "platform/assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

std::string assetDir() {
  return WH_ASSET_DIR;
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
  namespace fs = std::filesystem;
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
