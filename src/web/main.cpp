// whiskerhouse in a web page: the same game on one canvas. The page's animation frames drive
// the loop; the stage ticks 60 times a second and the canvas is drawn again only when the
// stage changed and everything the frame shows is loaded. A still stage ticks on a timer
// every 100 ms instead, until the first input or change.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "host/finger.h"
#include "host/game.h"
#include "host/pacing.h"
#include "platform/assets.h"
#include "runtime/save_text.h"
#include "runtime/value.h"
#include "web/canvas_painter.h"
#include "web/local_store.h"
#include "web/page_glue.h"
#include "web/web_services.h"

namespace {

using Phase = host::Finger::Phase;

// The save's second copy, in the page's IndexedDB: its text as the page read it before the
// game started; writes go to the page, which lands them later.
class IndexedCopy : public web::TextCopy {
 public:
  explicit IndexedCopy(std::optional<std::string> text) : text_(std::move(text)) {}
  std::optional<std::string> text() override { return text_; }
  void write(const std::string& text) override { wh_copy_write(text.c_str()); }

 private:
  std::optional<std::string> text_;
};

class WebShell {
 public:
  WebShell(const host::GameData& data, std::optional<std::string> copyText)
      : copy_(std::move(copyText)),
        backend_(
            area_, settings::kAppId, [this](const std::string& l) { log_.debug(l); },
            [this] { return clock_.nowMs(); }),
        app_([this] { leave(); }, [this] { askToLeave(); }),
        game_(data, host::Platform{clock_, audio_, probe_, web_, extensions_, log_, app_},
              withCopy()),
        stage_(game_.stage()) {}

  void start() {
    fitCanvas();
    game_.start();
    pacing_.restart(emscripten_get_now());
    frame();
  }

  // One look of the loop: the ticks that are due, then the canvas if it must change.
  void frame() {
    if (left_) return;
    double now = emscripten_get_now();
    if (fitCanvas()) pacing_.redraw();
    int n = pacing_.due(now, 4);
    for (int i = 0; i < n; ++i) tickOnce();
    // The ticks of one look are told as one: a change in any of them counts for all.
    for (int i = 0; i < n; ++i) pacing_.ticked(stage_.changed());
    if (auto settle = pacing_.frame(stage_.changed(), painter_.approximate())) present(*settle);
    pace(now);
  }

  // --- events from the page
  void pointer(rt::EventType type, double cssX, double cssY) {
    if (left_) return;
    wake();
    // A finger that comes down before the canvas shows the stage's screen (before the first
    // frame, or while a new screen's art loads and the screen before stays up) touched a
    // picture that is gone: that touch goes nowhere, up to its release.
    if (type == rt::EventType::PointerDown) unseen_ = !shown_ || (behind_ && screen() != drawn_);
    if (unseen_) {
      if (type == rt::EventType::PointerUp) unseen_ = false;
      return;
    }
    const host::Letterbox& lb = painter_.letterbox();
    rt::Event e{type};
    lb.toStage((cssX - cssLeft_) * ratio_, (cssY - cssTop_) * ratio_, e.x, e.y);
    stage_.post(std::move(e));
  }
  void backKey(bool gesture) {
    if (left_) return;
    wake();
    // The back key again while the question is open is Stay; the game does not hear it.
    if (asking_) {
      asking_ = false;
      wh_page_close_leave_question();
      if (gesture) {
        wh_page_guard_history();
        guarded_ = true;
      }
      return;
    }
    if (gesture) guarded_ = false;
    gestureBack_ = gestureBack_ || gesture;
    stage_.post(rt::Event{rt::EventType::BackKey});
  }
  // Hidden: the game hears it is going behind and gets one tick to store what it keeps, as
  // the page may never run again.
  void setVisible(bool visible) {
    if (left_) return;
    if (visible) {
      game_.activate();
      pacing_.redraw();
      wake();
      return;
    }
    if (game_.active()) audio_.goingBehind();  // the music stopped now goes on when shown
    if (game_.deactivate()) {
      tickOnce();
    }
    pace(emscripten_get_now());  // a hidden page waits for animation frames, as before
  }
  void musicEnded(rt::ChannelId run) {
    if (!audio_.runEnded(run)) return;
    wake();
    rt::Event done{rt::EventType::SoundComplete};
    done.channel = run;
    stage_.post(std::move(done));
  }
  // The player answered the exit service's question.
  void leaveAnswer(bool leaving) {
    if (!asking_ || left_) return;
    asking_ = false;
    if (leaving) leave();
  }
  void reachable() {
    wake();
    stage_.post(rt::Event{rt::EventType::Reachable});
  }

  // The house as a save file's text. The game first stores what it holds only in memory (the
  // live balance), as when it goes behind, so the file has all of it.
  rt::SaveText exportSave() {
    if (!left_ && game_.active()) {
      setVisible(false);
      game_.activate();
    }
    return rt::formatSaveText(game_.store().values());
  }

  // A save file's text as the whole house: checked whole, then, as for an export, the game
  // stores what it holds in memory, the save is kept aside and replaced, and the game starts
  // afresh from the new one as on a new start. Empty, or why the house was not replaced.
  std::string importSave(std::string_view text) {
    if (left_) return "The game has been left.";
    rt::SaveTextValues in = rt::parseSaveText(text);
    if (!in.values) return in.error;
    bool wasActive = game_.active();
    setVisible(false);
    std::string error;
    std::string kept = backend_.replaceAll(*in.values, error);
    if (!error.empty()) {
      if (wasActive) game_.activate();
      return error;
    }
    log_.debug("a house came in from a save file" +
               (kept.empty() ? std::string() : "; the one before is kept as " + kept));
    if (asking_) {
      asking_ = false;
      wh_page_close_leave_question();
    }
    game_.renew();
    lastScreen_.clear();
    pacing_.redraw();
    game_.start();
    pacing_.restart(emscripten_get_now());
    if (!emscriptenHidden()) game_.activate();
    return {};
  }
  void artLoaded() {
    pacing_.redraw();
    wake();
  }
  void resized() {
    if (!left_) wake();
  }

  rt::Stage& stage() { return stage_; }
  rt::SaveStore& store() { return game_.store(); }
  rt::SeededRandom& random() { return game_.random(); }
  const std::string& screens() const { return screens_; }
  const host::Letterbox& letterbox() const { return painter_.letterbox(); }
  std::string stats() const {
    return "ticks=" + std::to_string(ticks_) + " presents=" + std::to_string(presents_) +
           " behind=" + (behind_ || !shown_ ? "1" : "0");
  }
  double ratio() const { return ratio_; }
  // The canvas's corner in the page's client pixels.
  double cssLeft() const { return cssLeft_; }
  double cssTop() const { return cssTop_; }

 private:
  // News for the stage (input, a sound that ended, art that arrived, the page shown): the
  // full rate again, and a sleeping loop looks at once.
  void wake() {
    double now = emscripten_get_now();
    pacing_.wake(now);
    pace(now);
  }

  // Puts the loop on the timing the pacing asks for: while the stage sleeps, a timer a little
  // after each still tick is due (from the start of the look at `lookMs`); otherwise the
  // page's animation frames. A hidden page keeps to animation frames, which wait while it is
  // hidden.
  void pace(double lookMs) {
    if (pacing_.asleep() && !left_ && !emscriptenHidden()) {
      int ms = static_cast<int>(std::ceil(pacing_.untilDueMs(lookMs))) + 1;
      emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, ms);
      onTimer_ = true;
      return;
    }
    if (!onTimer_) return;
    onTimer_ = false;
    // The timer already set would still wait out its time: the loop starts again at the next
    // animation frame.
    emscripten_pause_main_loop();
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    emscripten_resume_main_loop();
  }

  void tickOnce() {
    stage_.tick();
    noteScreen();
    ++ticks_;
    if (gestureBack_ && !left_) {  // the game kept the back press: guard the next one
      wh_page_guard_history();
      guarded_ = true;
    }
    gestureBack_ = false;
  }

  // A screen can come and go between two looks from outside (the opening hands over to the
  // tutorial at once), so every label the root reaches is kept, in order.
  void noteScreen() {
    std::string_view label = stage_.root() ? stage_.root()->currentLabel() : "";
    if (label.empty() || label == lastScreen_) return;
    lastScreen_.assign(label.data(), label.size());
    if (!screens_.empty()) screens_ += ' ';
    screens_ += lastScreen_;
    // A long session keeps only its recent screens.
    if (screens_.size() > 4096) screens_.erase(0, screens_.find(' ', screens_.size() / 2) + 1);
  }

  // The second copy kept from the first load on; the persistent storage asked for once the
  // save holds a game the player has begun (the tutorial done), once a page load.
  web::LocalStore& withCopy() {
    backend_.keepSecondCopy(copy_);
    backend_.onWritten([this](const rt::ValueMap& values) {
      if (persistAsked_) return;
      auto ft = values.find("ft");
      if (ft == values.end() || !ft->second.get<bool>() || !*ft->second.get<bool>()) return;
      persistAsked_ = true;
      wh_storage_persist();
    });
    return backend_;
  }

  std::string screen() const {
    return stage_.root() ? std::string(stage_.root()->currentLabel()) : std::string();
  }

  bool fitCanvas() {
    int w = 0, h = 0;
    double ratio = 1;
    bool changed = wh_page_fit_canvas(&w, &h, &ratio, &cssLeft_, &cssTop_) != 0;
    outW_ = w;
    outH_ = h;
    ratio_ = ratio > 0 ? ratio : 1;
    painter_.fit(w, h);
    return changed;
  }

  void present(bool settle) {
    list_.clear();
    stage_.buildDrawList(list_);
    // Until all it shows is loaded the canvas keeps the frame before; the page says when
    // something arrives.
    if (!painter_.ready(list_)) {
      behind_ = true;
      pacing_.redraw();
      stage_.clearChanged();
      return;
    }
    painter_.draw(list_, outW_, outH_, settle);
    behind_ = false;
    drawn_ = screen();
    ++presents_;
    pacing_.drawn();
    stage_.clearChanged();
    if (!shown_) {
      shown_ = true;
      wh_page_first_frame();
      // One activation once the page shows, as an app gets when its window appears.
      if (!emscriptenHidden()) game_.activate();
    }
  }

  static bool emscriptenHidden() {
    EmscriptenVisibilityChangeEvent v{};
    return emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS && v.hidden;
  }

  // The exit service's question, over the canvas; the game goes on underneath and the
  // answer comes from the page.
  void askToLeave() {
    if (left_ || asking_) return;
    asking_ = true;
    wh_page_ask_leave();
  }

  // Leaving in order, as the back key's default or a Leave asks.
  void leave() {
    if (left_) return;
    setVisible(false);
    left_ = true;
    wh_page_leave(guarded_);
  }

  web::ConsoleLog log_;  // first in, last out: everything below logs through it
  web::PageClock clock_;
  web::LocalStorageArea area_;
  IndexedCopy copy_;
  bool persistAsked_ = false;  // before backend_: its writes read it
  web::LocalStore backend_;
  web::PageAudio audio_;
  web::PageProbe probe_;
  web::PageWeb web_;
  host::NoExtensions extensions_;
  web::PageApp app_;
  host::Game game_;
  rt::Stage& stage_;  // game_'s, made again in place when a house comes in
  host::Pacing pacing_;
  web::CanvasPainter painter_;
  rt::DrawList list_;
  int outW_ = 0, outH_ = 0;
  double ratio_ = 1;
  double cssLeft_ = 0, cssTop_ = 0;
  uint64_t ticks_ = 0, presents_ = 0;  // for the page's questions
  std::string screens_, lastScreen_;   // every root label reached, oldest first
  bool shown_ = false, left_ = false, gestureBack_ = false;
  bool behind_ = false;   // the canvas shows a frame before the stage's: its art is loading
  std::string drawn_;     // the root's label (the screen) on the canvas
  bool unseen_ = false;   // the finger came down on such a frame: none of it reaches the game
  bool asking_ = false;   // the exit service's question is open
  bool onTimer_ = false;  // the loop runs on a timer: the stage is still
  bool guarded_ = true;   // the history holds the guard entry the page put there
};

WebShell* theShell = nullptr;
host::GameData gameData;  // loaded once by main()

host::Finger finger;

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Down
                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                                                     : Phase::Up;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    host::Finger::Heard heard = finger.touch(phase, t.identifier, t.clientX, t.clientY);
    if (heard.handover) {  // a resting thumb gave the finger up: lifted off the stage first
      theShell->pointer(rt::EventType::PointerMove, heard.liftX, heard.liftY);
      theShell->pointer(rt::EventType::PointerUp, heard.liftX, heard.liftY);
    }
    if (heard.type) theShell->pointer(*heard.type, t.clientX, t.clientY);
  }
  return EM_TRUE;  // no mouse events made up from the touch, no scrolling, no zoom
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  auto to = finger.mouse(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Phase::Down
                         : type == EMSCRIPTEN_EVENT_MOUSEUP ? Phase::Up
                                                            : Phase::Move);
  if (!to) return EM_FALSE;
  theShell->pointer(*to, e->clientX, e->clientY);
  return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
  if (e->repeat || std::string(e->key) != "Escape") return EM_FALSE;
  theShell->backKey(false);
  return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  // A finger held down when the page went behind is never lifted here.
  if (e->hidden) finger.forget();
  theShell->setVisible(!e->hidden);
  return EM_FALSE;
}

// The page fits the canvas again on a resize; a sleeping loop draws it at once.
EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
  theShell->resized();
  return EM_FALSE;
}

void installInput() {
  const char* canvas = "#stage";
  emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, onTouch);
  emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, onMouse);
  // Moves and the release are followed outside the canvas too, as a finger would be.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
}

std::string answer;

std::string queryLine(const std::string& line);

}  // namespace

// Called by the page.
extern "C" {
// The house is this tab's now: the game starts on the save (the page read its second copy,
// `copy`, null when there is none).
EMSCRIPTEN_KEEPALIVE void wh_on_house_ours(const char* copy) {
  if (theShell) return;
  theShell = new WebShell(gameData, copy ? std::optional<std::string>(copy) : std::nullopt);
  installInput();
  theShell->start();
  emscripten_set_main_loop([] { theShell->frame(); }, 0, false);
}
EMSCRIPTEN_KEEPALIVE void wh_on_pagehide() {
  if (theShell) theShell->setVisible(false);
}
EMSCRIPTEN_KEEPALIVE void wh_on_back_gesture() {
  if (theShell) theShell->backKey(true);
}
EMSCRIPTEN_KEEPALIVE void wh_on_leave_answer(int leave) {
  if (theShell) theShell->leaveAnswer(leave != 0);
}
EMSCRIPTEN_KEEPALIVE void wh_on_music_ended(double run) {
  if (theShell) theShell->musicEnded(static_cast<rt::ChannelId>(run));
}
EMSCRIPTEN_KEEPALIVE void wh_on_reachable() {
  if (theShell) theShell->reachable();
}
EMSCRIPTEN_KEEPALIVE void wh_on_art_loaded() {
  if (theShell) theShell->artLoaded();
}
// Moving a house, from the page's control: "ok" or "error", a line break, then the save
// file's text or the player's sentence.
EMSCRIPTEN_KEEPALIVE const char* wh_save_export() {
  rt::SaveText out = theShell ? theShell->exportSave() : rt::SaveText{{}, "The game is not up."};
  answer = out.error.empty() ? "ok\n" + out.text : "error\n" + out.error;
  return answer.c_str();
}
// Empty when `text` is a save this game reads, else the player's sentence why not.
EMSCRIPTEN_KEEPALIVE const char* wh_save_check(const char* text) {
  answer = rt::parseSaveText(text).error;
  return answer.c_str();
}
// Empty when the house came in, else the player's sentence why not.
EMSCRIPTEN_KEEPALIVE const char* wh_save_import(const char* text) {
  answer = theShell ? theShell->importSave(text) : "The game is not up.";
  return answer.c_str();
}
// What tests and the curious may ask of the running game; nothing here changes it.
EMSCRIPTEN_KEEPALIVE const char* wh_query(const char* line) {
  answer = theShell ? queryLine(line) : "error not started";
  return answer.c_str();
}
}

namespace {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// screen · screens (every root label reached so far) · stats (ticks and canvas draws so far) ·
// clip PATH · prop PATH NAME · get KEY · point PATH (CSS pixels of a point where a finger lands
// on the clip, or "none") · random X… (the next draws, each in [0, 1))
std::string queryLine(const std::string& line) {
  std::vector<std::string> w;
  for (size_t i = 0; i < line.size();) {
    size_t j = line.find(' ', i);
    if (j == std::string::npos) j = line.size();
    if (j > i) w.push_back(line.substr(i, j - i));
    i = j + 1;
  }
  if (w.empty()) return "error empty query";
  rt::Stage& st = theShell->stage();
  if (w[0] == "screen" && w.size() == 1)
    return st.root() ? std::string(st.root()->currentLabel()) : "";
  if (w[0] == "stats" && w.size() == 1) return theShell->stats();
  if (w[0] == "screens" && w.size() == 1) return theShell->screens();
  if (w[0] == "get" && w.size() == 2) return rt::formatValue(theShell->store().get(w[1]));
  if (w[0] == "random" && w.size() >= 2) {
    // As the script driver's: the next draws return these values (the picture test's
    // capsule); the player's own game never asks.
    std::vector<double> values;
    for (size_t i = 1; i < w.size(); ++i) {
      char* end = nullptr;
      double v = std::strtod(w[i].c_str(), &end);
      if (end == w[i].c_str() || *end || !(v >= 0 && v < 1)) return "error not a draw " + w[i];
      values.push_back(v);
    }
    for (double v : values) theShell->random().feed(v);
    return "ok";
  }
  if (w.size() < 2) return "error unknown query";
  rt::Clip* c = st.find(w[1]);
  if (!c) return "error no clip " + w[1];
  if (w[0] == "clip" && w.size() == 2)
    return "frame=" + std::to_string(c->currentFrame()) +
           " label=" + std::string(c->currentLabel()) +
           " visible=" + (c->visible() ? "true" : "false");
  if (w[0] == "prop" && w.size() == 3) {
    auto v = c->property(w[2]);
    return v ? rt::formatValue(*v) : "error no property " + w[2];
  }
  if (w[0] == "point" && w.size() == 2) {
    double x = 0, y = 0;
    if (!st.reachablePoint(*c, x, y)) return "none";
    double ox = 0, oy = 0;
    theShell->letterbox().toOutput(x, y, ox, oy);
    return num(ox / theShell->ratio() + theShell->cssLeft()) + " " +
           num(oy / theShell->ratio() + theShell->cssTop());
  }
  return "error unknown query";
}

}  // namespace

int main() {
  host::GameData& data = gameData;
  host::StartupFault fault = host::loadGame(data, platform::assetDir());
  if (!fault.unreadable.empty()) {
    wh_page_fail(("The game's files could not be read: " + fault.unreadable).c_str());
    return 1;
  }
  if (fault.any()) {
    std::string all = "The game's files do not fit this version of the game:";
    for (const auto& f : fault.faults) all += "\n" + f;
    wh_page_fail(all.c_str());
    return 1;
  }
  wh_page_install();
  // The game starts once the house is this tab's (wh_on_house_ours).
  wh_page_claim_house();
  return 0;
}
