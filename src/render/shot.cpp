#include "render/shot.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "render/renderer.h"
#include "runtime/stage.h"

namespace render {

bool writePng(const void* pixels, int w, int h, int pitch, const std::string& path,
              std::string* error) {
  // RGB24 is cairo's 0x00RRGGBB word: the same layout as ARGB8888 with the alpha ignored,
  // and it writes an opaque PNG.
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w);
  std::vector<unsigned char> copy;
  const unsigned char* data = static_cast<const unsigned char*>(pixels);
  if (stride != pitch) {
    copy.resize(static_cast<size_t>(stride) * h);
    for (int y = 0; y < h; ++y) {
      std::copy_n(data + static_cast<size_t>(y) * pitch, static_cast<size_t>(w) * 4,
                  copy.data() + static_cast<size_t>(y) * stride);
    }
    data = copy.data();
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<unsigned char*>(data),
                                                                 CAIRO_FORMAT_RGB24, w, h, stride);
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "can't write " + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool writeShot(const rt::Stage& stage, const std::string& pngPath, const std::string& assetDir,
               std::string* error) {
  rt::DrawList list;
  stage.buildDrawList(list);
  return writeShot(list, pngPath, assetDir, error);
}

bool writeShot(const rt::DrawList& list, const std::string& pngPath, const std::string& assetDir,
               std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  // The headless game has no display; the offscreen driver needs none, whatever the
  // environment asks for. A shell that already runs video keeps its own driver.
  bool ownVideo = !SDL_WasInit(SDL_INIT_VIDEO);
  if (ownVideo) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  int up = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (ownVideo) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (up != 0) return fail("no video for the shot");
  bool ok = false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(rt::Stage::kWidth),
                                                        static_cast<int>(rt::Stage::kHeight), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!surface || !sdl) {
    fail("can't make the shot's canvas");
  } else {
    std::vector<std::string> problems;
    {
      Renderer renderer(sdl, assetDir, [&](const std::string& line) { problems.push_back(line); });
      renderer.drawInto(surface);
      renderer.draw(list, /*settle=*/true);
      SDL_RenderPresent(sdl);
    }
    SDL_DestroyRenderer(sdl);
    sdl = nullptr;
    SDL_LockSurface(surface);
    ok = writePng(surface->pixels, surface->w, surface->h, surface->pitch, pngPath, error);
    SDL_UnlockSurface(surface);
    // A picture with a hole where named art should be is not the stage: the PNG is written
    // for a look, but the shot fails, naming what is missing.
    if (ok && !problems.empty()) {
      ok = false;
      if (error) {
        *error = problems.front();
        for (size_t i = 1; i < problems.size(); ++i) *error += "; " + problems[i];
      }
    }
  }
  if (sdl) SDL_DestroyRenderer(sdl);
  if (surface) SDL_FreeSurface(surface);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

}  // namespace render
