#include "render/renderer.h"

#include <SDL_ttf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "render/pixels.h"

namespace render {

namespace {

constexpr SDL_Color kCream{0xFF, 0xF6, 0xE9, 0xFF};
constexpr SDL_Color kCocoa{0x3B, 0x2A, 0x25, 0xFF};
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Art rasters held as textures before the least recently drawn are let go.
constexpr size_t kTextureBudget = size_t{256} << 20;
// A text line not drawn for this many frames goes once the cache is big.
constexpr uint64_t kTextIdleFrames = 600;
constexpr size_t kTextKeep = 512;
// Art that got an exact raster at a new size this few frames ago counts as scaling.
constexpr uint64_t kScalingFrames = 8;
// A stand-in raster is at most this much larger than needed; new stand-ins are made this
// much larger so a growing item reuses them for a while.
constexpr double kStandInMax = 1.5;
constexpr double kStandInMake = 1.25;
constexpr int kMaxRaster = 8192;

struct Decomposed {
  double sx = 0, sy = 0;  // sy < 0: the item is mirrored
  double deg = 0;
};

// Splits a world transform into scale, mirror and rotation; skew is not part of any look.
Decomposed decompose(const rt::Affine& xf) {
  Decomposed d;
  d.sx = std::hypot(xf.a, xf.b);
  if (d.sx <= 0) return d;
  d.sy = (xf.a * xf.d - xf.b * xf.c) / d.sx;
  d.deg = std::atan2(xf.b, xf.a) * 180.0 / M_PI;
  return d;
}

std::string textKey(std::string_view line, int px, uint32_t color, bool bold) {
  std::string k;
  k.reserve(line.size() + 24);
  k += bold ? 'b' : 'r';
  k += std::to_string(px);
  k += ':';
  k += std::to_string(color);
  k += ':';
  k += line;
  return k;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, std::string assetDir, LogFn log)
    : sdl_(sdl), assetDir_(std::move(assetDir)), log_(std::move(log)) {
  if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) log_(std::string("text is off: ") + TTF_GetError());
}

Renderer::~Renderer() {
  dropTextures();
  for (auto& [id, a] : art_) {
    if (a.handle) g_object_unref(a.handle);
  }
  for (auto& [key, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  if (ttfReady_) TTF_Quit();
}

void Renderer::logOnce(const std::string& key, const std::string& line) {
  if (logged_.emplace(key, true).second) log_(line);
}

void Renderer::dropTextures() {
  for (auto& [id, a] : art_) {
    for (auto& r : a.rasters) SDL_DestroyTexture(r.tex);
    a.rasters.clear();
    a.lastNewSize = 0;
  }
  for (auto& [key, t] : text_) SDL_DestroyTexture(t.tex);
  text_.clear();
  stats_.textureBytes = 0;
}

void Renderer::checkOutputSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) return;
  if (w == outW_ && h == outH_) return;
  // Every raster was made for the old scale: a resize or a move to another DPI starts over.
  dropTextures();
  outW_ = w;
  outH_ = h;
  lb_ = host::Letterbox::fit(w, h);
}

host::Letterbox Renderer::letterbox() {
  checkOutputSize();
  return lb_;
}

Renderer::Art* Renderer::art(std::string_view id) {
  auto it = art_.find(id);
  if (it == art_.end()) {
    it = art_.emplace(std::string(id), Art{}).first;
    Art& a = it->second;
    std::string path = assetDir_ + "/art/" + std::string(id) + ".svg";
    GError* err = nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      a.failed = true;
      logOnce("art:" + std::string(id), "art " + std::string(id) + " not drawn: no file " + path);
      return nullptr;
    }
    a.handle = rsvg_handle_new_from_file(path.c_str(), &err);
    if (!a.handle) {
      a.failed = true;
      logOnce("art:" + std::string(id), "art " + std::string(id) + " not drawn: " +
                                            (err ? err->message : "can't read " + path));
      if (err) g_error_free(err);
    } else {
      gdouble iw = 0, ih = 0;
      if (rsvg_handle_get_intrinsic_size_in_pixels(a.handle, &iw, &ih) && iw > 0 && ih > 0) {
        a.iw = iw;
        a.ih = ih;
      } else {
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(a.handle, nullptr, nullptr, nullptr, nullptr,
                                             &hasViewBox, &viewBox);
        if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
          a.iw = viewBox.width;
          a.ih = viewBox.height;
        }
      }
    }
  }
  return it->second.failed ? nullptr : &it->second;
}

bool Renderer::rasterise(Art& a, std::string_view id, int w, int h, Raster& out) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    logOnce("raster:" + std::string(id), "art " + std::string(id) + ": no memory for " +
                                             std::to_string(w) + "x" + std::to_string(h));
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  // The art fills its box, as a scaled picture does, even where the box and the document
  // differ in shape.
  if (a.iw > 0 && a.ih > 0) {
    cairo_scale(cr, w / a.iw, h / a.ih);
    viewport = {0, 0, a.iw, a.ih};
  }
  GError* err = nullptr;
  bool ok = rsvg_handle_render_document(a.handle, cr, &viewport, &err);
  cairo_destroy(cr);
  if (!ok) {
    a.failed = true;
    logOnce("art:" + std::string(id),
            "art " + std::string(id) + " not drawn: " + (err ? err->message : "render failed"));
    if (err) g_error_free(err);
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_flush(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  bool opaque = straightenAlpha(data, w, h, stride);
  // Cairo's ARGB32 and SDL's ARGB8888 are both native-endian 0xAARRGGBB words.
  SDL_Texture* tex =
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (tex) {
    SDL_UpdateTexture(tex, nullptr, data, stride);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    stats_.textureBytes += static_cast<size_t>(w) * h * 4;
    ++stats_.rasterised;
    out = Raster{tex, w, h, frame_, opaque};
  } else {
    logOnce("tex:" + std::string(id), "art " + std::string(id) + ": " + SDL_GetError());
  }
  cairo_surface_destroy(surface);
  return tex != nullptr;
}

const Renderer::Raster* Renderer::raster(Art& a, std::string_view id, int w, int h, bool settle) {
  for (auto& r : a.rasters) {
    if (r.w == w && r.h == h) {
      r.lastUsed = frame_;
      return &r;
    }
  }
  // Several sizes in one frame are several items, not a scale animation.
  bool scaling = !settle && a.lastNewSize != 0 && a.lastNewSize < frame_ &&
                 frame_ - a.lastNewSize <= kScalingFrames;
  if (scaling) {
    // A scale animation would ask for a new raster every frame: a somewhat larger one,
    // filtered down, stands in until the item comes to rest.
    Raster* best = nullptr;
    for (auto& r : a.rasters) {
      if (r.w >= w && r.h >= h && r.w <= w * kStandInMax && r.h <= h * kStandInMax &&
          (!best || r.w < best->w)) {
        best = &r;
      }
    }
    approximate_ = true;
    if (best) {
      best->lastUsed = frame_;
      return best;
    }
    int bw = std::min(kMaxRaster, static_cast<int>(std::ceil(w * kStandInMake)));
    int bh = std::min(kMaxRaster, static_cast<int>(std::ceil(h * kStandInMake)));
    Raster made;
    if (!rasterise(a, id, bw, bh, made)) return nullptr;
    a.rasters.push_back(made);
    return &a.rasters.back();
  }
  Raster made;
  if (!rasterise(a, id, w, h, made)) return nullptr;
  a.lastNewSize = frame_;
  a.rasters.push_back(made);
  return &a.rasters.back();
}

void Renderer::drawQuad(SDL_Texture* tex, const rt::Affine& xf, double lx, double ly, double lh,
                        double outW, double outH, double alpha, bool opaque) {
  Decomposed d = decompose(xf);
  if (d.sx <= 0 || d.sy == 0) return;
  bool mirrored = d.sy < 0;
  // The corner that becomes the top-left of the unmirrored rectangle once rotated.
  double cx = 0, cy = 0;
  xf.apply(lx, mirrored ? ly + lh : ly, cx, cy);
  double ox = 0, oy = 0;
  lb_.toOutput(cx, cy, ox, oy);
  SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
  bool rotated = std::fabs(d.deg) > 1e-6;
  if (!rotated) {
    // On the pixel grid: an exact-size raster lands one texel per pixel.
    SDL_Rect dst{static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)),
                 static_cast<int>(std::lround(outW)), static_cast<int>(std::lround(outH))};
    // An opaque picture at full alpha covers what is under it: a plain copy is much cheaper
    // than a blend on the software renderer (a full-screen background every frame).
    SDL_SetTextureBlendMode(tex, opaque && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (mirrored) {
      SDL_RenderCopyEx(sdl_, tex, nullptr, &dst, 0, nullptr, SDL_FLIP_VERTICAL);
    } else {
      SDL_RenderCopy(sdl_, tex, nullptr, &dst);
    }
    return;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_FRect dst{static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(outW),
                static_cast<float>(outH)};
  SDL_FPoint pivot{0, 0};
  SDL_RenderCopyExF(sdl_, tex, nullptr, &dst, d.deg, &pivot,
                    mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Renderer::drawArt(const rt::DrawItem& item, bool settle) {
  if (item.art.empty() || item.alpha <= 0) return;
  Decomposed d = decompose(item.xf);
  double outW = item.w * d.sx * lb_.scale;
  double outH = item.h * std::fabs(d.sy) * lb_.scale;
  int w = static_cast<int>(std::lround(outW));
  int h = static_cast<int>(std::lround(outH));
  if (w <= 0 || h <= 0) return;
  w = std::min(w, kMaxRaster);
  h = std::min(h, kMaxRaster);
  Art* a = art(item.art);
  if (!a) return;
  const Raster* r = raster(*a, item.art, w, h, settle);
  if (!r) return;
  drawQuad(r->tex, item.xf, 0, 0, item.h, outW, outH, item.alpha, r->opaque);
}

TTF_Font* Renderer::font(bool bold, int px) {
  auto key = std::make_pair(bold, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const char* path = bold ? kFontBold : kFont;
  TTF_Font* f = TTF_OpenFont(path, px);
  if (!f) logOnce(std::string("font:") + path, std::string("text not drawn: ") + TTF_GetError());
  fonts_.emplace(key, f);
  return f;
}

const Renderer::TextRun* Renderer::textRun(std::string_view line, int px, uint32_t color,
                                           bool bold) {
  std::string key = textKey(line, px, color, bold);
  auto it = text_.find(key);
  if (it != text_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = font(bold, px);
  if (!f) return nullptr;
  SDL_Color c{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
              static_cast<Uint8>(color), 0xFF};
  std::string s(line);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), c);
  if (!surface) {
    logOnce("textfail:" + s, "text \"" + s + "\" not drawn: " + TTF_GetError());
    return nullptr;
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, surface);
  TextRun run{tex, surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  ++stats_.textRuns;
  return &text_.emplace(std::move(key), run).first->second;
}

void Renderer::drawText(const rt::DrawItem& item) {
  if (item.text.empty() || !item.style || item.alpha <= 0 || !ttfReady_) return;
  Decomposed d = decompose(item.xf);
  double sy = std::fabs(d.sy);
  if (d.sx <= 0 || sy <= 0) return;
  // Rendered at the size it shows, so glyphs are drawn one texel per pixel.
  int px = static_cast<int>(std::lround(item.style->size * sy * lb_.scale));
  if (px <= 0) return;
  TTF_Font* f = font(item.style->bold, px);
  if (!f) return;

  std::vector<std::string_view> lines = rt::splitLines(item.text);
  // Local units per output pixel, across and down.
  double ux = 1.0 / (d.sx * lb_.scale), uy = 1.0 / (sy * lb_.scale);
  double skip = TTF_FontLineSkip(f) * uy;
  double top = (item.h - skip * static_cast<double>(lines.size())) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const TextRun* run = textRun(lines[i], px, item.style->color, item.style->bold);
    if (!run) continue;
    double lw = run->w * ux, lh = run->h * uy;
    double lx = 0;
    if (item.style->align == rt::TextAlign::Center) lx = (item.w - lw) / 2;
    if (item.style->align == rt::TextAlign::Right) lx = item.w - lw;
    drawQuad(run->tex, item.xf, lx, top + skip * static_cast<double>(i), lh, lw * d.sx * lb_.scale,
             lh * sy * lb_.scale, item.alpha);
  }
}

void Renderer::draw(const rt::DrawList& list, bool settle) {
  checkOutputSize();
  ++frame_;
  approximate_ = false;
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  // The bars, then the stage: each pixel is filled once.
  SDL_Rect stageRect{lb_.x, lb_.y, lb_.w, lb_.h};
  SDL_Rect bars[2];
  if (lb_.w < outW_) {
    bars[0] = {0, 0, lb_.x, outH_};
    bars[1] = {lb_.x + lb_.w, 0, outW_ - lb_.x - lb_.w, outH_};
  } else {
    bars[0] = {0, 0, outW_, lb_.y};
    bars[1] = {0, lb_.y + lb_.h, outW_, outH_ - lb_.y - lb_.h};
  }
  SDL_SetRenderDrawColor(sdl_, kCocoa.r, kCocoa.g, kCocoa.b, kCocoa.a);
  SDL_RenderFillRects(sdl_, bars, 2);
  SDL_SetRenderDrawColor(sdl_, kCream.r, kCream.g, kCream.b, kCream.a);
  SDL_RenderFillRect(sdl_, &stageRect);
  // Nothing drawn spills into the bars, as nothing shows outside a stage.
  SDL_RenderSetClipRect(sdl_, &stageRect);
  for (const rt::DrawItem& item : list.items) {
    if (item.kind == rt::DrawItem::Kind::Art) {
      drawArt(item, settle);
    } else {
      drawText(item);
    }
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
  evict();
}

void Renderer::prepare(const std::vector<ArtRequest>& requests) {
  checkOutputSize();
  for (const ArtRequest& req : requests) {
    int w = std::min(kMaxRaster, static_cast<int>(std::lround(req.w * lb_.scale)));
    int h = std::min(kMaxRaster, static_cast<int>(std::lround(req.h * lb_.scale)));
    if (w <= 0 || h <= 0) continue;
    if (Art* a = art(req.id)) raster(*a, req.id, w, h, /*settle=*/true);
  }
}

void Renderer::prepare(const rt::DrawList& list) {
  std::vector<ArtRequest> requests;
  for (const rt::DrawItem& item : list.items) {
    if (item.kind != rt::DrawItem::Kind::Art || item.art.empty()) continue;
    Decomposed d = decompose(item.xf);
    requests.push_back({std::string(item.art), item.w * d.sx, item.h * std::fabs(d.sy)});
  }
  prepare(requests);
}

bool Renderer::work(double /*budgetMs*/) {
  return false;
}

void Renderer::evict() {
  if (stats_.textureBytes > kTextureBudget) {
    struct Ref {
      Art* art;
      size_t index;
      uint64_t lastUsed;
    };
    std::vector<Ref> refs;
    for (auto& [id, a] : art_) {
      for (size_t i = 0; i < a.rasters.size(); ++i) {
        if (a.rasters[i].lastUsed < frame_) refs.push_back({&a, i, a.rasters[i].lastUsed});
      }
    }
    std::sort(refs.begin(), refs.end(),
              [](const Ref& x, const Ref& y) { return x.lastUsed < y.lastUsed; });
    for (Ref& ref : refs) {
      if (stats_.textureBytes <= kTextureBudget) break;
      Raster& r = ref.art->rasters[ref.index];
      SDL_DestroyTexture(r.tex);
      r.tex = nullptr;
      stats_.textureBytes -= static_cast<size_t>(r.w) * r.h * 4;
    }
    for (auto& [id, a] : art_) {
      std::erase_if(a.rasters, [](const Raster& r) { return r.tex == nullptr; });
    }
  }
  if (text_.size() > kTextKeep) {
    std::erase_if(text_, [this](const auto& kv) {
      if (frame_ - kv.second.lastUsed <= kTextIdleFrames) return false;
      SDL_DestroyTexture(kv.second.tex);
      return true;
    });
  }
}

}  // namespace render
