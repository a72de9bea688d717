/*
 * Loads the data games share, then runs one game over it. loadGame comes first, and the data and
 * the backend must outlive the Game, which keeps references to both. A Game begins unstarted and
 * inactive, and renew brings it back to that.
 */
#include "host/game.h"

#include <memory>

#include "app/game.h"
#include "build_settings.h"
#include "platform/assets.h"

namespace host {

StartupFault loadGame(GameData& data, const std::string& assetDir) {
  StartupFault fault;
  fault.unreadable = platform::loadScenes(data.scenes, assetDir);
  if (!fault.unreadable.empty()) return fault;
  wh::registerGameClasses(data.registry);
  fault.faults = wh::checkScenes(data.scenes, data.registry);
  return fault;
}

// services() hands random_ and store_ to the stage, so both must stay declared before stage_.
Game::Game(const GameData& data, Platform platform, rt::StoreBackend& backend, bool strict)
    : data_(data),
      platform_(platform),
      backend_(backend),
      strict_(strict),
      random_(static_cast<uint64_t>(platform.clock.nowMs())),
      store_(settings::kAppId, backend),
      stage_(data.scenes, data.registry, services()) {
  setUp();
}

void Game::setUp() {
  store_.setFailureReporter([this](const std::string& line) { platform_.log.debug(line); });
  stage_.setStrict(strict_);
}

void Game::start() {
  stage_.start(wh::kRootClass);
}

bool Game::activate() {
  if (active_) return false;
  active_ = true;
  stage_.post(rt::Event{rt::EventType::Activate});
  return true;
}

bool Game::deactivate() {
  if (!active_) return false;
  active_ = false;
  stage_.post(rt::Event{rt::EventType::Deactivate});
  return true;
}

void Game::renew() {
  // The stage was built over the store, so it goes first and is remade last. random_ is kept: its
  // draws go on, not over.
  std::destroy_at(&stage_);
  std::destroy_at(&store_);
  std::construct_at(&store_, settings::kAppId, backend_);
  std::construct_at(&stage_, data_.scenes, data_.registry, services());
  setUp();
  active_ = false;
}

}  // namespace host
