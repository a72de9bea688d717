// The three bridges: what they send, what they answer and how they take status reports.
#include "bridges/ExitGame.h"
#include "bridges/QupoADSDK.h"
#include "bridges/QupoGameSDK.h"
#include "support/test_stage.h"

using testing_support::TestStage;
using Lines = std::vector<std::string>;

namespace {

// A native side that answers some calls.
struct AnsweringHost : headless::RecordingExtensions {
  // The base class still records each call, so tests can check what was sent; its own answer is
  // dropped. Only loadVideo gets a text back, and the empty result for the others lets a test see
  // how a bridge reports no answer.
  std::optional<std::string> call(const std::string& ext, const std::string& fn,
                                  const std::vector<std::string>& args) override {
    RecordingExtensions::call(ext, fn, args);
    if (fn == "loadVideo") return "loaded";
    return std::nullopt;
  }
};

// Builds a one-frame stage whose services come from the TestStage, apart from the extension host,
// which is the answering one. The stage is declared last and so destroyed first, while the clock,
// store, log and host it was built with still exist.
struct Bridges : ::testing::Test {
  TestStage t{R"({"classes": [{"name": "rootMc", "frames": 1}]})"};
  AnsweringHost host;
  std::unique_ptr<rt::Stage> stage;
  void SetUp() override {
    stage = std::make_unique<rt::Stage>(
        t.data, t.registry,
        rt::Services{t.clock, t.random, t.store, t.audio, t.probe, t.web, host, t.log, t.app});
  }
  // Posts a status event as the native side would and delivers it before returning, so a test can
  // look at the results right after the call.
  void report(const char* ext, const char* code, const char* level) {
    rt::Event e(rt::EventType::ExtensionStatus);
    e.extension = ext;
    e.code = code;
    e.level = level;
    stage->post(e);
    stage->deliverPending();
  }
};

// A call without an answer comes back as the text "null", not as an empty string. Functions that
// take no argument still send one empty string, which is why the recorded calls end in a pair of
// quotes.
TEST_F(Bridges, CallsSendTheirArgumentsAndAnswerTextOrNull) {
  auto& ads = wh::QupoADSDK::getInstance(*stage);
  EXPECT_EQ(&ads, &wh::QupoADSDK::getInstance(*stage)) << "one shared instance";
  EXPECT_EQ(ads.LoadVideo("1486"), "loaded");
  EXPECT_EQ(ads.ShowVideo(), "null");
  EXPECT_EQ(wh::ExitGame::getInstance(*stage).GameExit(), "null");
  EXPECT_EQ(wh::QupoGameSDK::getInstance(*stage).InitGameSDK("123456", "Whisker House"), "null");
  EXPECT_EQ(host.calls.take(),
            (Lines{"qupo.ad.manage.MainExtension loadVideo \"1486\"",
                   "qupo.ad.manage.MainExtension showVideo \"\"",
                   "com.game.exit.MainExtension GameExit \"\"",
                   "qupo.game.manage.MainExtension initGameSDK \"123456\" \"Whisker House\""}));
  Lines log = t.log.lines.take();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "QupoADSDK: qupo.ad.manage.MainExtension.loadVideo(\"1486\") -> loaded");
  // The game key reaches the host, as the list above shows, but must not appear in the log line
  // for the same call.
  EXPECT_EQ(log[3].find("123456"), std::string::npos) << log[3];
}

TEST_F(Bridges, ReportsGoToListenersFirstThenToTheMatchingCallback) {
  auto& ads = wh::QupoADSDK::getInstance(*stage);
  auto& game = wh::QupoGameSDK::getInstance(*stage);
  auto& exit = wh::ExitGame::getInstance(*stage);
  Lines heard;
  // The listener is given both code and level, whereas the callbacks below receive just "ok".
  ads.addStatusListener([&](const std::string& c, const std::string& l) {
    heard.push_back("listener " + c + " " + l);
  });
  // No callbacks set: reports are taken quietly.
  report(wh::QupoADSDK::kExtensionId, "InitADSDKSuccess", "a");
  report(wh::QupoGameSDK::kExtensionId, "calljavatest", "b");
  ads.callback = [&](const std::string& s) { heard.push_back("callback " + s); };
  ads.callback1 = [&](const std::string& s) { heard.push_back("callback1 " + s); };
  game.callback = [&](const std::string& s) { heard.push_back("game " + s); };
  exit.callback = [&](const std::string& s) { heard.push_back("exit " + s); };
  report(wh::QupoADSDK::kExtensionId, "InitADSDKSuccess", "c");
  report(wh::QupoADSDK::kExtensionId, "SplashOver", "d");
  // A code with no callback of its own still reaches the listener.
  report(wh::QupoADSDK::kExtensionId, "SomethingElse", "e");
  report(wh::QupoGameSDK::kExtensionId, "calljavatest", "f");
  // The game and exit bridges share this code, so the extension id decides whose callback runs:
  // "f" gives "game ok" and "g" gives "exit ok".
  report(wh::ExitGame::kExtensionId, "calljavatest", "g");
  report(wh::ExitGame::kExtensionId, "InitADSDKSuccess", "h");  // not the exit's code
  // The order matters: for each advert report the listener's line comes before the callback's.
  // Reports "b" and "h" leave no entry, the first because no callback was set yet, the second
  // because the advert listener does not hear another extension's reports.
  EXPECT_EQ(heard, (Lines{"listener InitADSDKSuccess a", "listener InitADSDKSuccess c",
                          "callback ok", "listener SplashOver d", "callback1 ok",
                          "listener SomethingElse e", "game ok", "exit ok"}));
  Lines log = t.log.lines.take();
  EXPECT_EQ(log.front(), "QupoADSDK: InitADSDKSuccess a") << "the level is logged";
}

}  // namespace
