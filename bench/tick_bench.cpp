// The cost of a tick. Reports allocations per tick beside the time: a tick in which nothing
// changes should make none (and, the runtime doing no I/O of its own, no system call).
//   BM_HouseTick   the real game after a first run's tutorial, room N on screen (3, the
//                  father's, where the house opens; 1, the garden, swiped to);
//   BM_BareTick    the same number of tick handlers doing nothing, dispatched over the same
//                  number of clips, measured in the same run: the floor the house stands on;
//   BM_StillTick   a tree of N clips, each with a tick handler, on a still stage.
// Counting allocations means replacing the global operator new; GCC cannot see that the
// matching delete is ours too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "headless/driver.h"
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

// Clips of a class with no behaviour: they take part in the tree and nothing else.
class Still : public rt::Clip {
 protected:
  void frameAction(int) override { stop(); }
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

// A root holding `clips` - 1 leaves, the first `handlers` - 1 of which tick, as the root does.
std::string flatScene(int clips, int handlers) {
  std::string layers;
  for (int i = 1; i < clips; ++i) {
    if (i > 1) layers += ",";
    layers += R"({"clip": "c)" + std::to_string(i) + R"(", "class": ")" +
              (i < handlers ? "tickMc" : "stillMc") + R"("})";
  }
  return R"({"classes": [{"name": "rootMc", "frames": 1, "layers": [)" + layers +
         R"(]}, {"name": "tickMc", "frames": 1, "layers": [{"art": "a/b", "w": 10, "h": 10}]},)" +
         R"( {"name": "stillMc", "frames": 1, "layers": [{"art": "a/b", "w": 10, "h": 10}]}]})";
}

int countClips(const rt::Clip& c) {
  int n = 1;
  for (const auto& child : c.children()) n += countClips(*child);
  return n;
}

int countPlaying(const rt::Clip& c) {
  int n = c.isPlaying() ? 1 : 0;
  for (const auto& child : c.children()) n += countPlaying(*child);
  return n;
}

// Ticks the stage as the loop does, after a few ticks that warm the reused buffers, and
// reports what a tick allocates.
void tickLoop(benchmark::State& state, rt::Stage& stage) {
  for (int i = 0; i < 3; ++i) stage.tick();
  long before = gAllocs.load();
  for (auto _ : state) stage.tick();
  state.counters["allocs/tick"] =
      benchmark::Counter(double(gAllocs.load() - before) / double(state.iterations()));
  state.counters["handlers"] = double(stage.listenerCount(rt::EventType::Tick));
  state.counters["clips"] = double(countClips(*stage.root()));
  state.counters["playing"] = double(countPlaying(*stage.root()));
}

// The headless services a bench stage runs on.
struct Services {
  rt::ManualClock clock{0};
  rt::SeededRandom random{1};
  rt::MemoryBackend backend;
  rt::SaveStore store{"bench", backend};
  headless::RecordingAudio audio;
  headless::RecordingProbe probe;
  headless::RecordingWeb web;
  headless::RecordingExtensions ext;
  headless::RecordingLog log;
  headless::HeadlessApp app;
  rt::Services all() { return {clock, random, store, audio, probe, web, ext, log, app}; }
};

// A first run's house: the splashes, the title's new game, the fifteen pages of the
// tutorial, the father's room (3) on screen; then swiped to `room`, a second later.
struct House {
  headless::Driver d;
  explicit House(int room) {
    std::string lines = "start\nadvance 2.5\ntick\nadvance 3.5\ntick\ntick 23\ntick\n";
    for (int page = 0; page < 15; ++page) lines += "tap tyut.rightBtn\n";
    for (int p = 3; p > room; --p) lines += "swipe right\ntick 30\n";
    for (int p = 3; p < room; ++p) lines += "swipe left\ntick 30\n";
    d.script(lines + "tick 60");
  }
};

void BM_HouseTick(benchmark::State& state) {
  House house(static_cast<int>(state.range(0)));
  if (house.d.stage().root()->currentLabel() != "game") state.SkipWithError("not in the house");
  tickLoop(state, house.d.stage());
}

// A stage of inline scene data, started at `rootMc` and ticked.
void tickScene(benchmark::State& state, const std::string& json, const rt::ClassRegistry& reg) {
  rt::SceneData data;
  if (!data.load(json, "bench").empty()) state.SkipWithError("scene");
  Services s;
  rt::Stage stage(data, reg, s.all());
  stage.start("rootMc");
  tickLoop(state, stage);
}

void BM_BareTick(benchmark::State& state) {
  rt::ClassRegistry reg;
  reg.add<Ticker>("rootMc");
  reg.add<Ticker>("tickMc");
  reg.add<Still>("stillMc");
  tickScene(state, flatScene(int(state.range(0)), int(state.range(1))), reg);
}

void BM_StillTick(benchmark::State& state) {
  rt::ClassRegistry reg;
  reg.add<Ticker>("rootMc");
  reg.add<Ticker>("groupMc");
  reg.add<Ticker>("leafMc");
  tickScene(state, scene(int(state.range(0)) / 10), reg);
}
BENCHMARK(BM_StillTick)->Arg(100)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
  // The floor takes the house's own counts, so the two stand side by side in one run.
  for (int room : {3, 1}) {
    House house(room);
    const int clips = countClips(*house.d.stage().root());
    const auto handlers = static_cast<int>(house.d.stage().listenerCount(rt::EventType::Tick));
    benchmark::RegisterBenchmark("BM_HouseTick", BM_HouseTick)->Arg(room);
    benchmark::RegisterBenchmark("BM_BareTick", BM_BareTick)->Args({clips, handlers});
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
