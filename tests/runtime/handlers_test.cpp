// Ticks, handler bookkeeping, and clips dropped while their own code runs.
#include "support/test_stage.h"

using testing_support::journal;
using testing_support::Recorder;
using testing_support::TestStage;
using Journal = std::vector<std::string>;

namespace {

const char* kScene = R"({"classes": [
  {"name": "rootMc", "frames": 2, "layers": [
    {"clip": "x", "class": "leafMc", "frames": [1, 1]},
    {"clip": "y", "class": "leafMc", "frames": [1, 1]},
    {"clip": "z", "class": "leafMc"}]},
  {"name": "leafMc", "frames": 1}
]})";

struct Handlers : ::testing::Test {
  TestStage t{kScene};
  void SetUp() override {
    t.stage->start("rootMc");
    t.at("root").stop();
    t.take();
  }
  Recorder& r(const std::string& path) { return static_cast<Recorder&>(t.at(path)); }
};

TEST_F(Handlers, TickHandlersRunInAttachOrderAndAttachingTwiceIsOnce) {
  r("z").addTick(&Recorder::onTick);
  r("x").addTick(&Recorder::onTick);
  r("z").addTick(&Recorder::onTick);
  r("y").removeTick(&Recorder::onTick);  // not attached: harmless
  t.stage->tick();
  EXPECT_EQ(t.take(), (Journal{"tick z", "tick x"}));
}

// A handler that removes another, or adds one, during a tick: the removed one does not run,
// the added one first runs on the next tick.
struct Meddler : Recorder {
  Recorder* victim = nullptr;
  Recorder* newcomer = nullptr;
  void meddle() {
    journal().push_back("meddle");
    if (victim) victim->removeTick(&Recorder::onTick);
    if (newcomer) newcomer->addTick(&Recorder::onTick);
  }
};

TEST(HandlersSnapshot, RemovedDuringTickDoesNotRunAddedRunsNext) {
  TestStage t(kScene);
  t.registry.add<Meddler>("meddlerMc");
  std::string err = t.data.load(R"({"classes": [{"name": "meddlerMc", "frames": 1}]})", "m");
  ASSERT_EQ(err, "");
  t.stage->start("rootMc");
  t.at("root").stop();
  auto m = t.stage->make("meddlerMc", "m");
  Meddler& meddler = static_cast<Meddler&>(*m);
  auto& x = static_cast<Recorder&>(t.at("x"));
  auto& y = static_cast<Recorder&>(t.at("y"));
  meddler.victim = &x;
  meddler.newcomer = &y;
  meddler.attach(rt::EventType::Tick, {&meddler, 0}, &Meddler::meddle);
  x.addTick(&Recorder::onTick);
  t.take();
  t.stage->tick();
  EXPECT_EQ(t.take(), (Journal{"meddle"}));
  meddler.victim = nullptr;
  meddler.newcomer = nullptr;
  t.stage->tick();
  EXPECT_EQ(t.take(), (Journal{"meddle", "tick y"}));
  meddler.detach(rt::EventType::Tick, {&meddler, 0}, &Meddler::meddle);
  m.reset();
}

TEST_F(Handlers, ADroppedClipsHandlersGoEvenMidTick) {
  // x's tick moves the root to frame 2, which drops x and y: y's tick was due later in the
  // same tick and must not run; x is freed only after the tick, after its own code returned.
  rt::Clip& root = t.at("root");
  r("x").listen(rt::EventType::Tick, {&r("x"), 0}, rt::HandlerKey::of(&r("x"), 1), [&](rt::Event&) {
    root.gotoAndStop(2);
    journal().push_back(t.at("root").findChild("x") ? "x linked" : "x unlinked");
  });
  r("y").addTick(&Recorder::onTick);
  r("z").addTick(&Recorder::onTick);
  size_t before = t.stage->listenerCount();
  t.stage->tick();
  Journal j = t.take();
  Journal expected{"root@2", "x unlinked", "tick z", "free y", "free x"};
  EXPECT_EQ(j, expected);
  EXPECT_EQ(t.stage->listenerCount(), before - 2);
  EXPECT_EQ(r("z").attachedListeners(), 1);
}

TEST_F(Handlers, TapHandlersAreKeyedByTargetAndFunction) {
  Recorder& x = r("x");
  Recorder& z = r("z");
  z.addTap(x, &Recorder::onTap);
  z.addTap(x, &Recorder::onTap);
  z.addTap(z, &Recorder::onTap);
  EXPECT_EQ(t.stage->listenerCount(), 2u);
  t.stage->tapClip(x);
  EXPECT_EQ(t.take(), (Journal{"tap z"}));  // z's handler, run for the tap on x
  z.removeTap(x, &Recorder::onTap);
  t.stage->tapClip(x);
  EXPECT_EQ(t.take(), Journal{});
  // Dropping the target takes handlers other clips attached to it.
  z.addTap(x, &Recorder::onTap);
  t.at("root").gotoAndStop(2);
  EXPECT_EQ(t.stage->listenerCount(), 1u);
}

TEST_F(Handlers, EventsComeBeforePlayheadsWhichComeBeforeTickHandlers) {
  rt::Clip& root = t.at("root");
  r("z").addTick(&Recorder::onTick);
  r("z").attach(rt::EventType::Activate, {}, &Recorder::onPress);
  root.play();
  t.stage->post(rt::Event{rt::EventType::Activate});
  t.stage->tick();
  EXPECT_EQ(t.take(), (Journal{"press z", "root@2", "tick z", "free y", "free x"}));
}

TEST_F(Handlers, BackKeyDefaultUnlessCancelledAndPropagationStops) {
  t.stage->post(rt::Event{rt::EventType::BackKey});
  t.stage->deliverPending();
  EXPECT_TRUE(t.app.exitRequested);
  t.app.exitRequested = false;

  r("x").listen(rt::EventType::BackKey, {}, rt::HandlerKey::of(&r("x"), 1), [](rt::Event& e) {
    e.preventDefault();
    e.stopImmediatePropagation();
    journal().push_back("first");
  });
  r("y").listen(rt::EventType::BackKey, {}, rt::HandlerKey::of(&r("y"), 1),
                [](rt::Event&) { journal().push_back("second"); });
  t.stage->post(rt::Event{rt::EventType::BackKey});
  t.stage->deliverPending();
  EXPECT_EQ(t.take(), Journal{"first"});
  EXPECT_FALSE(t.app.exitRequested);
}

}  // namespace
