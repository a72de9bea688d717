// The desktop's exit service asks before it leaves: the whole game on the desktop's exit
// service, with a stand-in for the message box that answers as told.
#include <gtest/gtest.h>

#include <deque>

#include "app/game.h"
#include "app/newGameMc.h"
#include "desktop/desktop_services.h"
#include "headless/headless_platform.h"
#include "host/game.h"
#include "platform/assets.h"
#include "runtime/save_store.h"
#include "runtime/stage.h"

namespace {

using desktop::LeaveAnswer;

// The desktop's answers to the exit service; the back key's own default only noted.
struct TestDesktopApp : desktop::DesktopApp {
  using DesktopApp::DesktopApp;
  void defaultBackAction() override { exitRequested = true; }
  bool exitRequested = false;
};

struct DesktopHouse {
  DesktopHouse() {
    EXPECT_EQ(platform::loadScenes(scenes, platform::assetDir()), "");
    wh::registerGameClasses(registry);
    wh::newGameMc::writeNewGame(store);
    store.set("ft", true);
    store.set("upd", 3);
    store.flush();
    stage.setStrict(true);
    stage.start(wh::kRootClass);
    // Both splashes, then the title's picture frames, into the house.
    stage.tick();
    clock.advanceSeconds(2.5);
    stage.tick();
    clock.advanceSeconds(3.5);
    for (int i = 0; i < 30; ++i) stage.tick();
  }
  void back() {
    stage.post(rt::Event{rt::EventType::BackKey});
    stage.tick();
  }
  std::string screen() { return std::string(stage.root()->currentLabel()); }
  int room() { return stage.find("game")->property("p")->asInt(); }

  std::deque<LeaveAnswer> answers;  // what the player answers, in turn
  int asked = 0;
  bool left = false;

  rt::SceneData scenes;
  rt::ClassRegistry registry;
  rt::ManualClock clock{1767225600000.0};
  rt::SeededRandom random{1};
  rt::MemoryBackend backend;
  rt::SaveStore store{"whiskerhouse", backend};
  headless::RecordingAudio audio;
  headless::RecordingProbe probe;
  headless::RecordingWeb web;
  headless::RecordingLog log;
  host::NoExtensions extensions;
  TestDesktopApp app{[this] {
                       ++asked;
                       LeaveAnswer a = answers.front();
                       answers.pop_front();
                       return a;
                     },
                     [this] { left = true; }};
  rt::Stage stage{scenes, registry,
                  rt::Services{clock, random, store, audio, probe, web, extensions, log, app}};
};

TEST(DesktopExit, TheBackKeyAsksStayPlaysOnLeaveLeaves) {
  DesktopHouse h;
  ASSERT_EQ(h.screen(), "game");
  int room = h.room();

  h.answers = {LeaveAnswer::Stay};
  h.back();
  EXPECT_EQ(h.asked, 1);
  EXPECT_FALSE(h.left) << "Stay leaves nothing";
  for (int i = 0; i < 10; ++i) h.stage.tick();
  EXPECT_EQ(h.screen(), "game");
  EXPECT_EQ(h.room(), room);
  EXPECT_FALSE(h.app.exitRequested) << "the back key's own default stays cancelled";
  rt::Event swipe{rt::EventType::Swipe};
  swipe.offsetX = -1;
  h.stage.post(swipe);
  for (int i = 0; i < 10; ++i) h.stage.tick();
  EXPECT_EQ(h.room(), room + 1) << "the house still takes the finger";

  h.answers = {LeaveAnswer::Leave};
  h.back();
  EXPECT_EQ(h.asked, 2) << "every back press asks again";
  EXPECT_TRUE(h.left);
}

}  // namespace
