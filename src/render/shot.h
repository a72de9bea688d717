// PNG pictures of the stage and of a window's frame.
#pragma once

#include <string>

namespace rt {
class Stage;
struct DrawList;
}  // namespace rt

namespace render {

// Writes 32-bit pixels (SDL_PIXELFORMAT_ARGB8888, taken as opaque) as a PNG.
bool writePng(const void* pixels, int w, int h, int pitch, const std::string& path,
              std::string* error);

// Renders the stage at 720x1280 through a Renderer on SDL's software renderer and writes it
// as a PNG. Needs no display: it brings up SDL's offscreen video driver when no video is up.
// Art or text that can't be drawn (a missing or broken SVG, no font) fails the shot, after the
// PNG is written, with the renderer's lines in `error`.
bool writeShot(const rt::Stage& stage, const std::string& pngPath, const std::string& assetDir,
               std::string* error);
// The same for a stage already walked into its draw list.
bool writeShot(const rt::DrawList& list, const std::string& pngPath, const std::string& assetDir,
               std::string* error);

}  // namespace render
