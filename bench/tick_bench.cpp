// The cost of a tick: a tree of N clips, each with a tick handler, on a still stage.
// Reports allocations per tick beside the time: a tick in which nothing changes should make
// none (and, the runtime doing no I/O of its own, no system call).
// Counting allocations means replacing the global operator new; GCC cannot see that the
// matching delete is ours too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "headless/headless_platform.h"
#include "runtime/stage.h"

namespace {
std::atomic<long> gAllocs{0};
}  // namespace

void* operator new(std::size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

class Ticker : public rt::Clip {
 public:
  int ticks = 0;
  void onTick() { ++ticks; }

 protected:
  void frameAction(int) override {
    stop();
    addTick(&Ticker::onTick);
  }
};

// A root holding `groups` groups of 9 leaves each: 10 clips a group.
std::string scene(int groups) {
  std::string layers;
  for (int g = 0; g < groups; ++g) {
    if (g) layers += ",";
    layers += R"({"clip": "g)" + std::to_string(g) + R"(", "class": "groupMc", "x": )" +
              std::to_string(g % 7 * 100) + "}";
  }
  std::string leaves;
  for (int i = 0; i < 9; ++i) {
    if (i) leaves += ",";
    leaves += R"({"clip": "l)" + std::to_string(i) + R"(", "class": "leafMc", "y": )" +
              std::to_string(i * 10) + "}";
  }
  return R"({"classes": [{"name": "rootMc", "frames": 1, "layers": [)" + layers +
         R"(]}, {"name": "groupMc", "frames": 1, "layers": [)" + leaves +
         R"(]}, {"name": "leafMc", "frames": 1, "layers": [{"art": "a/b", "w": 10, "h": 10}]}]})";
}

void BM_StillTick(benchmark::State& state) {
  const int clips = static_cast<int>(state.range(0));
  rt::SceneData data;
  if (!data.load(scene(clips / 10), "bench").empty()) state.SkipWithError("scene");
  rt::ClassRegistry reg;
  reg.add<Ticker>("rootMc");
  reg.add<Ticker>("groupMc");
  reg.add<Ticker>("leafMc");
  rt::ManualClock clock(0);
  rt::SeededRandom random(1);
  rt::MemoryBackend backend;
  rt::SaveStore store("bench", backend);
  headless::RecordingAudio audio;
  headless::RecordingProbe probe;
  headless::RecordingWeb web;
  headless::RecordingExtensions ext;
  headless::RecordingLog log;
  headless::HeadlessApp app;
  rt::Stage stage(data, reg, {clock, random, store, audio, probe, web, ext, log, app});
  stage.start("rootMc");
  for (int i = 0; i < 3; ++i) stage.tick();  // warm the reused buffers
  long before = gAllocs.load();
  for (auto _ : state) stage.tick();
  state.counters["allocs/tick"] =
      benchmark::Counter(double(gAllocs.load() - before) / double(state.iterations()));
  state.counters["handlers"] = double(stage.listenerCount());
}
BENCHMARK(BM_StillTick)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
