// What every host does with the game in the same way: load the scenes and classes and check
// them against each other once, put the services together around the platform's own pieces,
// bring the game to the front and behind, leave it in order, and start it afresh in place
// when its save was replaced. Plain C++: the desktop, the page and the tests all use it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/platform.h"
#include "runtime/save_store.h"
#include "runtime/stage.h"

namespace host {

// The scenes and the classes they name: the same for every game of a process.
struct GameData {
  rt::SceneData scenes;
  rt::ClassRegistry registry;
};

// What start-up found: the game's files could not be read (`unreadable`, why), or they do
// not fit this version of the code (`faults`, one a line). Each host tells it its own way.
struct StartupFault {
  std::string unreadable;
  std::vector<std::string> faults;
  bool any() const { return !unreadable.empty() || !faults.empty(); }
};

// Loads the scenes from `assetDir`, registers the game's classes and checks the two agree.
StartupFault loadGame(GameData& data, const std::string& assetDir);

// The platform's own side of the services; the host adds the random draws, the save store
// over the platform's backend, and the stage.
struct Platform {
  rt::WallClock& clock;
  rt::AudioDevice& audio;
  rt::ReachabilityProbe& probe;
  rt::WebOpener& web;
  rt::ExtensionHost& extensions;
  rt::Log& log;
  rt::AppHost& app;
};

class Game {
 public:
  // `strict` makes a game fault throw (the tests' driver); a player's game logs it and plays
  // on.
  Game(const GameData& data, Platform platform, rt::StoreBackend& backend, bool strict = false);

  // The game from its root, as on every start.
  void start();

  // The game is in front / goes behind; true when that changed anything.
  bool activate();
  bool deactivate();
  bool active() const { return active_; }
  // Leaving in order: the game hears it is going behind and gets one tick to store what it
  // keeps there; nothing else is written.
  void leave() {
    deactivate();
    stage_.tick();
  }
  // The backend's save was replaced: the store and the stage are made again in place, the
  // old game gone whole (every clip and handler, the bridges' instances) before the store is
  // read afresh. The new game is not started and has not heard it is in front.
  void renew();

  rt::Stage& stage() { return stage_; }
  rt::SaveStore& store() { return store_; }
  rt::SeededRandom& random() { return random_; }

 private:
  rt::Services services() {
    return rt::Services{platform_.clock,      random_,         store_,
                        platform_.audio,      platform_.probe, platform_.web,
                        platform_.extensions, platform_.log,   platform_.app};
  }
  void setUp();

  const GameData& data_;
  Platform platform_;
  rt::StoreBackend& backend_;
  bool strict_;
  rt::SeededRandom random_;
  rt::SaveStore store_;
  rt::Stage stage_;
  bool active_ = false;
};

// No native service exists outside a phone: every call answers nothing.
class NoExtensions : public rt::ExtensionHost {
 public:
  std::optional<std::string> call(const std::string&, const std::string&,
                                  const std::vector<std::string>&) override {
    return std::nullopt;
  }
  void activateAnalytics() override {}
};

}  // namespace host
