// What the page does for the shell: the functions of js/library_whiskerhouse.js. Strings in
// are UTF-8; strings out are malloc'd (the caller frees them) or null.
#pragma once

extern "C" {

// The page: events the html5 API has no callback for (pagehide, the back gesture, the
// first touch that unlocks audio), the canvas sized to the viewport at the pixel ratio.
void wh_page_install();
// Fits the canvas to what the player sees: the visual viewport (a browser's toolbar showing
// makes it shorter than the layout viewport) inside the safe area's insets, its backing store
// at the device pixel ratio; in landscape on a phone, the hint to turn it shows over the
// letterboxed game. Returns whether the backing changed. *w, *h: the backing size; *ratio:
// backing pixels per CSS pixel; *left, *top: the canvas's corner in the page's client pixels,
// where touches are measured from.
int wh_page_fit_canvas(int* w, int* h, double* ratio, double* left, double* top);
// Asks for the house: the page holds it while no other tab of the same page does (Web Locks;
// a BroadcastChannel where a browser has none), else says "The house is open in another tab"
// and waits until that tab closes. Then it reads the save's second copy (IndexedDB) and calls
// wh_on_house_ours with its text (null when there is none).
void wh_page_claim_house();
// Leaves the page as the back key's default would leave an app: back in the history, or,
// with nothing to go back to, a note that a tap brings the house back. `guarded`: the back
// gesture's guard entry is still in the history (the back key was a key, not the gesture).
void wh_page_leave(int guarded);
// The back gesture's guard entry, put back after the game kept a back press for itself.
void wh_page_guard_history();
// The exit service's question over the canvas, "Leave Whisker House?" with Stay and Leave; the
// player's answer comes back through wh_on_leave_answer (1: leave).
void wh_page_ask_leave();
// Closes the question with no answer.
void wh_page_close_leave_question();
double wh_page_now();  // ms since the epoch
void wh_page_log(const char* line);
char* wh_page_user_agent();
int wh_page_touch_points();  // navigator.maxTouchPoints
void wh_page_open_url(const char* url);
void wh_page_probe(const char* url);
void wh_page_first_frame();
// The game cannot start: the page says why, in place of the game.
void wh_page_fail(const char* why);

// Local storage.
char* wh_storage_get(const char* key);
int wh_storage_set(const char* key, const char* text);
// The save's second copy in IndexedDB, written later, newest text last; a failure is logged
// once.
void wh_copy_write(const char* text);
// Asks the browser to keep the page's storage through its evictions (once).
void wh_storage_persist();

// Drawing on the canvas, in backing pixels. Art ids and text lines come as bytes and a length
// (pieces of the draw list, not terminated).
// settle: every raster at its exact size (no stand-ins).
void wh_draw_begin(int outW, int outH, int x, int y, int w, int h, int settle);
// 0: not asked for yet (loading starts now), 1: loading, 2: ready, 3: failed.
int wh_art_state(const char* id, int idLen);
// Draws art `id` into the local box (0,0)-(w,h) under the transform, from a raster of
// pw x ph pixels. Returns 0 when a raster of another size stood in.
int wh_draw_art(const char* id, int idLen, double a, double b, double c, double d, double tx,
                double ty, double w, double h, int pw, int ph, double alpha);
// 1 when the game's fonts are loaded (loading starts at the first ask).
int wh_fonts_ready();
void wh_draw_text(const char* line, int lineLen, double a, double b, double c, double d, double tx,
                  double ty, double x, double baseline, double size, int rgb, int bold,
                  double alpha);
double wh_text_width(const char* line, int lineLen, double size, int bold);
void wh_draw_end();

// Sound through WebAudio, all into one gain node.
void wh_audio_effect(const char* name);
// resumes: the run held when the page went behind goes on where it was, as `run`.
void wh_audio_music(const char* file, int repeats, double run, int resumes);
void wh_audio_stop(double run);
void wh_audio_volume(double v);
}
