/*
 * Opens an SDL window at the place loaded from the data directory, tracks where it stands while
 * windowed, and writes that back on request. open() loads and fits the place, creates the window
 * and registers an event watch. From then on moves and resizes reach follow(), which refreshes
 * windowed_, and keep() saves that with the current full-screen state. The icon is drawn from an
 * SVG through cairo, and failing to draw it does not stop the window opening.
 */
#include "desktop/remembered_window.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstring>
#include <vector>

#include "render/pixels.h"

namespace desktop {

namespace {

// Wayland tells a window nothing of where it stands, nor lets it choose.
bool positionsKnown() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // With no video driver running yet the name is null, which counts as positions known.
  return !driver || std::strcmp(driver, "wayland") != 0;
}

std::vector<Display> displays() {
  std::vector<Display> all;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect b{}, u{};
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &u) != 0) u = b;
    all.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
  }
  return all;
}

}  // namespace

void nameWindowClass(const char* id) {
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", id, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", id, 0);
  SDL_SetHint("SDL_APP_ID", id);  // the name newer SDL versions read
}

RememberedWindow::~RememberedWindow() {
  // SDL_Quit may have gone first, and with it every watch.
  if (window_ && SDL_WasInit(SDL_INIT_EVENTS)) SDL_DelEventWatch(&RememberedWindow::watch, this);
}

SDL_Window* RememberedWindow::open(const char* title, int w, int h, Uint32 flags,
                                   const std::string& iconSvg) {
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  std::optional<WindowPlace> place;
  if (!sizeAsked_) place = loadWindowPlace(dataDir_);
  if (place) {
    // Clearing `placed` drops only the position: the remembered size still applies and x, y stay
    // centred.
    if (!positionsKnown()) place->placed = false;
    place = fitWindowPlace(*place, displays());
  }
  if (place) {
    w = place->w;
    h = place->h;
    if (place->placed) {
      x = place->x;
      y = place->y;
    }
    if (place->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  window_ = SDL_CreateWindow(title, x, y, w, h, flags);
  if (!window_) return nullptr;
  setWindowIcon(window_, iconSvg);
  // Until the window moves or is resized, its windowed place is the one it opened at.
  windowed_ = WindowPlace{w, h, place && place->placed, x, y, false};
  // Swaps the requested numbers for the real ones. If the window opened full screen this changes
  // nothing, so the remembered windowed size survives.
  follow();
  SDL_AddEventWatch(&RememberedWindow::watch, this);
  return window_;
}

void RememberedWindow::follow() {
  Uint32 flags = SDL_GetWindowFlags(window_);
  // A 1280x720 window that goes full screen at 1920x1080 must still be kept as 1280x720, so these
  // states leave windowed_ untouched.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  if (positionsKnown() && (flags & SDL_WINDOW_SHOWN)) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    windowed_.placed = true;
  }
}

int RememberedWindow::watch(void* self, SDL_Event* e) {
  auto* me = static_cast<RememberedWindow*>(self);
  if (e->type == SDL_WINDOWEVENT && e->window.windowID == SDL_GetWindowID(me->window_) &&
      (e->window.event == SDL_WINDOWEVENT_MOVED || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
    me->follow();
  // SDL ignores what an event watch returns.
  return 1;
}

bool RememberedWindow::keep(std::string& error) {
  if (!window_ || sizeAsked_) return true;
  follow();
  WindowPlace place = windowed_;
  // Desktop full screen contains this bit too, so both kinds count; a maximised window is kept as
  // a windowed one.
  place.fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  return keepWindowPlace(dataDir_, place, error);
}

bool setWindowIcon(SDL_Window* window, const std::string& path) {
  constexpr int kSide = 128;
  GError* err = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!svg) {
    if (err) g_error_free(err);
    return false;
  }
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
  cairo_t* cr = cairo_create(canvas);
  RsvgRectangle viewport{0, 0, kSide, kSide};
  bool drawn = rsvg_handle_render_document(svg, cr, &viewport, nullptr);
  cairo_destroy(cr);
  g_object_unref(svg);
  cairo_surface_flush(canvas);
  if (drawn) {
    unsigned char* px = cairo_image_surface_get_data(canvas);
    int stride = cairo_image_surface_get_stride(canvas);
    // Cairo stores colour multiplied by alpha, SDL expects it straight: half-transparent white is
    // 0x80808080 in one and 0x80FFFFFF in the other.
    render::straightenAlpha(px, kSide, kSide, stride);
    // The surface borrows the canvas's pixels without copying, so the canvas has to outlive it.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(px, kSide, kSide, 32, stride, SDL_PIXELFORMAT_ARGB8888);
    drawn = icon != nullptr;
    if (icon) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
  }
  cairo_surface_destroy(canvas);
  return drawn;
}

}  // namespace desktop
