// A stage built from inline scene data and test classes, on the headless backends: for
// runtime tests that record what happened and compare it with what should.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless/headless_platform.h"
#include "runtime/save_store.h"
#include "runtime/stage.h"

namespace testing_support {

// The record every test clip writes into.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// A clip whose frame actions, creation and destruction go into the journal; per-frame
// behaviour can be plugged in by instance name.
class Recorder : public rt::Clip {
 public:
  using Action = std::function<void(Recorder&, int frame)>;
  static std::map<std::string, Action>& actions() {
    static std::map<std::string, Action> a;
    return a;
  }
  ~Recorder() override { journal().push_back("free " + name()); }
  void onTick() { journal().push_back("tick " + name()); }
  void onTap() { journal().push_back("tap " + name()); }
  void onPress() { journal().push_back("press " + name()); }
  void onRelease() { journal().push_back("release " + name()); }
  void onRollOut() { journal().push_back("rollout " + name()); }

 protected:
  void frameAction(int frame) override {
    journal().push_back(path() + "@" + std::to_string(frame));
    auto it = actions().find(name());
    if (it != actions().end()) it->second(*this, frame);
  }
};

struct TestStage {
  explicit TestStage(const std::string& json, std::vector<std::string> classes = {}) {
    journal().clear();
    Recorder::actions().clear();
    std::string err = data.load(json, "test.json");
    EXPECT_EQ(err, "");
    for (const auto& [name, cls] : data.classes()) registry.add<Recorder>(name);
    (void)classes;
    stage = std::make_unique<rt::Stage>(
        data, registry,
        rt::Services{clock, random, store, audio, probe, web, extensions, log, app});
    stage->setStrict(true);
  }
  ~TestStage() {
    stage.reset();
    Recorder::actions().clear();
  }
  rt::Clip& at(const std::string& path) {
    rt::Clip* c = stage->find(path);
    if (!c) throw std::runtime_error("no clip " + path);
    return *c;
  }
  std::vector<std::string> take() { return std::exchange(journal(), {}); }

  rt::SceneData data;
  rt::ClassRegistry registry;
  rt::ManualClock clock{1767225600000.0};
  rt::SeededRandom random{1};
  rt::MemoryBackend backend;
  rt::SaveStore store{"test", backend};
  headless::RecordingAudio audio;
  headless::RecordingProbe probe;
  headless::RecordingWeb web;
  headless::RecordingExtensions extensions;
  headless::RecordingLog log;
  headless::HeadlessApp app;
  std::unique_ptr<rt::Stage> stage;
};

}  // namespace testing_support
