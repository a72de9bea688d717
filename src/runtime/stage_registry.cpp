// The stage's making of things: classes by name, the clips of the tree, paths, native
// extensions.
#include <algorithm>

#include "runtime/stage.h"

namespace rt {

std::unique_ptr<Clip> ClassRegistry::make(std::string_view className) const {
  auto it = factories_.find(std::string(className));
  if (it == factories_.end()) return nullptr;
  return it->second();
}

// A class reached twice (registered under two names, or inheriting its base's needs) is held
// to its needs once.
void ClassRegistry::addNeeds(const Needs& n) {
  if (n.children.empty() && n.labels.empty()) return;
  for (const Needs& have : needs_)
    if (have.children.data() == n.children.data() && have.labels.data() == n.labels.data()) return;
  needs_.push_back(n);
}

// --- native extensions

NativeExtension::NativeExtension(Stage& stage, std::string id) : stage_(stage), id_(std::move(id)) {
  stage_.extensions_.push_back(this);
}

NativeExtension::~NativeExtension() {
  auto& v = stage_.extensions_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::optional<std::string> NativeExtension::call(const std::string& function,
                                                 const std::vector<std::string>& args) {
  return stage_.services().extensions.call(id_, function, args);
}

// --- the stage

Stage::Stage(const SceneData& data, const ClassRegistry& registry, Services services)
    : data_(data), registry_(registry), services_(services) {
  queue_.reserve(64);
  delivering_.reserve(64);
}

Stage::~Stage() {
  // The game ends here as a process would end: no game code runs any more.
  tearingDown_ = true;
  if (root_) drop(std::move(root_));
  dispatchDepth_ = 0;
  sweep();
  singletons_.clear();
}

void Stage::fail(const std::string& message) {
  if (strict_) throw Failure(message);
  services_.log.debug("fault: " + message);
}

std::unique_ptr<Clip> Stage::make(std::string_view className, std::string_view instanceName) {
  std::unique_ptr<Clip> c;
  const ClassData* cd = nullptr;
  if (className.empty()) {
    // Text layers make the built-in text field.
    static const ClassData textData = [] {
      ClassData d;
      d.name = "TextField";
      return d;
    }();
    c = std::make_unique<TextField>();
    cd = &textData;
  } else {
    cd = data_.find(className);
    if (!cd) {
      fail("no scene data for class " + std::string(className) + " (instance " +
           std::string(instanceName) + ")");
      return nullptr;
    }
    c = registry_.make(cd->codeName());
    if (!c && cd->plain) c = std::make_unique<Clip>();  // a picture: no behaviour of its own
    if (!c) {
      fail("no code registers class " + std::string(className) + " (instance " +
           std::string(instanceName) + ")");
      return nullptr;
    }
  }
  c->name_ = std::string(instanceName);
  c->data_ = cd;
  c->stage_ = this;
  c->childrenChanged();
  c->playing_ = cd->frames > 1;
  if (c->playing_) playingChanged_ = true;
  return c;
}

void Stage::start(std::string_view rootClass) {
  root_ = make(rootClass, "root");
  if (!root_) return;
  root_->runCreated();
  root_->arrive(1);
  sweep();
}

Clip* Stage::find(std::string_view path) const {
  if (!root_) return nullptr;
  if (path == "root") return root_.get();
  if (path.starts_with("root.")) path.remove_prefix(5);  // "root.game" is "game"
  Clip* c = root_.get();
  size_t pos = 0;
  while (c && pos <= path.size()) {
    size_t dot = path.find('.', pos);
    std::string_view part = path.substr(pos, dot == std::string_view::npos ? path.npos : dot - pos);
    if (part.empty()) return nullptr;
    c = c->findChild(part);
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  return c;
}

}  // namespace rt
