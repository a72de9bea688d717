// The play screen: the strip of four rooms swiped through, the coin bar, the five-minute
// video progress, and the live coin balance the rest of the house adds to and spends from.
#pragma once

#include <optional>

#include "house/mainScene.h"

namespace wh {

class gameSceneMc : public mainScene {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"gameSceneMc", "1", "room1"},       {"gameSceneMc", "1", "room2"},
      {"gameSceneMc", "1", "room3"},       {"gameSceneMc", "1", "room4"},
      {"gameSceneMc", "1", "barMc"},       {"gameSceneMc", "1", "progressBar"},
      {"gameSceneMc", "1", "moveBtn"},     {"gameSceneMc", "1", "menuMc"},
      {"gameSceneMc", "1", "story2Mc"},    {"gameSceneMc", "1", "story3Mc"},
      {"gameSceneMc", "1", "story4Mc"},    {"gameSceneMc", "1", "ewinMc"},
      {"coinBarMc", "1", "coinTextField"}, {"coinBarMc", "1", "weekSet"},
  };

  static constexpr double kMinuteMs = 60 * 1000;

  int pMax = 4;
  int w = 720;
  double textCalm = 1.8;

  // Hide or show the video button, the coin bar and the menu (off2Btn/on2Btn keep the bar).
  void offBtn() override { showButtons(false, true); }
  void onBtn() override { showButtons(true, true); }
  void off2Btn() override { showButtons(false, false); }
  void on2Btn() override { showButtons(true, false); }
  // The clock update, then the weekday display restarts.
  void SetUp();

  roomMc& room(int k) override;
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void created() override;
  void frameAction(int frame) override;

 private:
  void showButtons(bool show, bool withBar);
  void onTick();
  void onSwipe(rt::Event& e);
  void onDeactivate();
  void onActivate();
  void videoButtonTap();
  void placeStrip(double x);
  void bounceBar(rt::Clip& bar);

  bool easing_ = false;
  // The balance the bar shows, and how far its hop has gone (0: at rest).
  std::optional<int> shownCoin_;
  int hop_ = 0;
  double barY_ = 0;
  // What the tick reads and moves.
  rt::SaveStore::Key startTime_;
  rt::ChildLink progressBar_{"progressBar"}, barMc_{"barMc"}, coinText_{"coinTextField"},
      moveBtn_{"moveBtn"}, room1_{"room1"};
};

}  // namespace wh
