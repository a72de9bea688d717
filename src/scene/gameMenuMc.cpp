/*
 * Frame 1 arms the button that opens the menu, and frame 2 arms the choices. Each choice runs
 * close(), which writes coin and room to the store, takes the taps off and returns to frame 1; the
 * screen choices then move the root to another label.
 */
#include "scene/gameMenuMc.h"

#include "house/mainScene.h"
#include "house/roomMc.h"

namespace wh {
namespace {
using Handler = void (gameMenuMc::*)();
}

mainScene& gameMenuMc::main() {
  return parentScene(*this);
}

void gameMenuMc::frameAction(int frame) {
  stop();
  if (frame == 1) {
    addTap(child("menuBtn"), &gameMenuMc::menuTap);
    return;
  }
  // Kept from the moment of opening: close() stores this value, and gameSceneMc::created() reads
  // it back to pick the room it starts in.
  room = main().p;
  rt::Clip& snacks = child("otakaraBtn");
  if (room == 1) {
    snacks.setAlpha(1);
    addTap(snacks, &gameMenuMc::otakaraTap);
  } else {
    snacks.setAlpha(0.5);
  }
  addTap(child("albumBtn"), &gameMenuMc::albumTap);
  addTap(child("catAlbumBtn"), &gameMenuMc::catAlbumTap);
  addTap(child("setupBtn"), &gameMenuMc::setupTap);
  addTap(child("toriBtn"), &gameMenuMc::toriTap);
  addTap(child("backBtn"), &gameMenuMc::backTap);
}

void gameMenuMc::menuTap() {
  removeTap(child("menuBtn"), &gameMenuMc::menuTap);
  gotoAndStop(2);
}

void gameMenuMc::close() {
  store().set("coin", main().coin);
  store().set("room", room);
  store().flush();
  for (auto [name, fn] : {std::pair<const char*, Handler>{"albumBtn", &gameMenuMc::albumTap},
                          {"catAlbumBtn", &gameMenuMc::catAlbumTap},
                          {"setupBtn", &gameMenuMc::setupTap},
                          {"toriBtn", &gameMenuMc::toriTap},
                          {"otakaraBtn", &gameMenuMc::otakaraTap},
                          {"backBtn", &gameMenuMc::backTap}})
    if (rt::Clip* b = findChild(name)) removeTap(*b, fn);
  gotoAndStop(1);
}

void gameMenuMc::toScreen(const char* label) {
  // The store is written before the root changes label, because the play screen takes its balance
  // from there when it is next created.
  close();
  stage().root()->gotoAndStop(label);
}

void gameMenuMc::otakaraTap() {
  main().room(1).child("setMc").gotoAndStop(2);
  close();
}

std::optional<rt::Value> gameMenuMc::property(std::string_view name) const {
  if (name == "room") return rt::Value(room);
  return std::nullopt;
}

}  // namespace wh
