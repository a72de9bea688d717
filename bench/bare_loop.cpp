// bare_loop: the floor the desktop game's still screen is measured against. One window on
// SDL's software renderer (as the game makes it), a frame drawn at start and again only when
// the window asks for it, and between them nothing but waking at the tick rate: what any
// present-on-change loop costs with no game in it.
//   bare_loop [--window WxH] [--hz N]     (default 405x720 at 60 Hz; runs until SIGTERM)
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile std::sig_atomic_t leaving = 0;

double steadyMs() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  int w = 405, h = 720;
  double hz = 60;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--window") && std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2) {
      continue;
    }
    if (!std::strcmp(argv[i], "--hz") && std::sscanf(argv[i + 1], "%lf", &hz) == 1 && hz > 0) {
      continue;
    }
    std::fprintf(stderr, "usage: bare_loop [--window WxH] [--hz N]\n");
    return 2;
  }
  std::signal(SIGTERM, [](int) { leaving = 1; });
  std::signal(SIGINT, [](int) { leaving = 1; });
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 1;
  }
  const double step = 1000.0 / hz;
  bool redraw = true;
  double next = steadyMs();
  while (!leaving) {
    if (redraw) {
      SDL_SetRenderDrawColor(r, 0xfb, 0xf3, 0xe4, 0xff);
      SDL_RenderClear(r);
      SDL_RenderPresent(r);
      redraw = false;
    }
    double wait = next - steadyMs();
    SDL_Event e;
    if (wait > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait)))) {
      do {
        if (e.type == SDL_QUIT) leaving = 1;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
          redraw = true;
      } while (SDL_PollEvent(&e));
      continue;
    }
    // The tick: nothing changes, so nothing is drawn.
    next += step;
    if (steadyMs() - next > 100) next = steadyMs() + step;
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
