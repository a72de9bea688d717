#include "render/renderer.h"

#include <SDL_ttf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <thread>
#include <unordered_set>

#include "render/mix.h"
#include "render/pixels.h"

namespace render {

namespace {

constexpr SDL_Color kCream{0xFF, 0xF6, 0xE9, 0xFF};
constexpr SDL_Color kCocoa{0x3B, 0x2A, 0x25, 0xFF};
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Art rasters held before the least recently drawn are let go: this many
// screenfuls of the output, and never less than the floor (a small window still holds a whole
// screen of overlapping pieces and the next one).
constexpr size_t kBudgetScreens = 5;
constexpr size_t kBudgetFloor = size_t{40} << 20;
// Freed rasters this large are handed back to the system at once, not kept in the heap.
constexpr size_t kTrimBytes = size_t{8} << 20;
constexpr int kOwnMapping = 256 << 10;
// Workers that rasterise ahead, at most: each holds a raster of up to a screenful in flight.
constexpr unsigned kMaxWorkers = 3;
// Art that may show next is drawn ahead while the rasters in flight and not yet uploaded hold
// less than this many screenfuls; what a frame shows is drawn at once.
constexpr size_t kHeldScreens = 1;
// Heaps glibc keeps for the threads: one per worker would each grow to the largest document
// it parsed and keep it.
constexpr int kArenas = 2;
// A text line not drawn for this many frames goes once the cache is big.
constexpr uint64_t kTextIdleFrames = 600;
constexpr size_t kTextKeep = 512;
// Text lines held, in bytes, at least: half a screenful of the output, and never less than this.
constexpr size_t kTextFloor = size_t{4} << 20;
// Art that got an exact raster at a new size this few frames ago counts as scaling.
constexpr uint64_t kScalingFrames = 8;
// A stand-in raster is at most this much larger than needed; new stand-ins are made this
// much larger so a growing item reuses them for a while.
constexpr double kStandInMax = 1.5;
constexpr double kStandInMake = 1.25;
constexpr int kMaxRaster = 8192;
// A raster whose visible box (with its margin) is at most this share of it keeps only that box.
constexpr double kCutBelow = 0.75;
// A frame that must show art not ready yet shows a raster of it at another size, or waits
// for the workers until kFrameWaitMs after it began, or leaves it out: the frames after show
// the exact raster. Only pieces this small (or a scale animation's stand-in) are made on the
// frame, while it has rasterised for less than kFrameRasterMs.
constexpr long kQuickPixels = 160 * 160;
constexpr double kFrameRasterMs = 3;
constexpr double kFrameWaitMs = 4;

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

double nowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string rasterKey(std::string_view id, int w, int h) {
  std::string k(id);
  k += '@';
  k += std::to_string(w);
  k += 'x';
  k += std::to_string(h);
  return k;
}

// The first bytes of a file (all of it when it is shorter), and whether that is all of it.
struct Head {
  std::string text;
  bool whole = false;
};
Head readHead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char buf[1024];
  in.read(buf, sizeof buf);
  std::streamsize n = std::max<std::streamsize>(0, in.gcount());
  return {std::string(buf, static_cast<size_t>(n)),
          n > 0 && n < static_cast<std::streamsize>(sizeof buf)};
}

// A colour of the art's "#RRGGBB" form with an opacity as its alpha, straight.
SDL_Color straightColour(const std::string& hex, const std::ssub_match& opacity) {
  unsigned long rgb = std::stoul(hex, nullptr, 16);
  double a = opacity.matched ? std::clamp(std::stod(opacity.str()), 0.0, 1.0) : 1.0;
  return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                   static_cast<Uint8>(rgb), static_cast<Uint8>(std::lround(a * 255))};
}

// A document that is one rectangle of one colour over its whole view box (a dim behind a
// window): its colour with the rectangle's opacity as alpha, straight.
std::optional<SDL_Color> plainColour(const Head& head) {
  if (!head.whole) return std::nullopt;
  const std::string& text = head.text;
  static const std::regex kPlain(
      R"re(\s*<svg [^>]*viewBox="0 0 (\d+) (\d+)"[^>]*>\s*<rect (x="0" y="0" )?width="(\d+)" )re"
      R"re(height="(\d+)" fill="#([0-9A-Fa-f]{6})"( opacity="([0-9.]+)")?\s*/>\s*</svg>\s*)re");
  std::smatch m;
  if (!std::regex_match(text, m, kPlain)) return std::nullopt;
  if (m[1] != m[4] || m[2] != m[5]) return std::nullopt;
  return straightColour(m[6].str(), m[8]);
}

// A document that begins with such a rectangle, see-through, under the rest of its art (a
// night's tint under its lamps, a dim under a window): the rectangle's colour as above, and
// the document without it. Only a rectangle first in a root without effects of its own is taken.
struct DimUnder {
  SDL_Color colour;
  std::string rest;
};
std::optional<DimUnder> dimUnder(const std::string& path, const Head& file) {
  // Most art is not of this kind: the root and first element, from the file's head, tell.
  std::string head = file.text;
  size_t rootEnd = head.find('>');
  if (rootEnd == std::string::npos) return std::nullopt;
  size_t first = head.find_first_not_of(" \t\r\n", rootEnd + 1);
  if (first == std::string::npos ||
      (head.compare(first, 6, "<rect ") != 0 && head.compare(first, 8, "<g fill=") != 0))
    return std::nullopt;
  size_t firstEnd = head.find('>', first);
  if (firstEnd != std::string::npos && head.compare(first, 2, "<g") == 0)
    firstEnd = head.find("</g>", first);
  if (firstEnd == std::string::npos) return std::nullopt;
  head.resize(std::min(head.size(), firstEnd + 4));
  static const std::regex kHead(
      R"re(\s*(<svg [^>]*viewBox="0 0 (\d+) (\d+)"[^>]*>)\s*)re"
      R"re((?:<rect (?:x="0" y="0" )?width="(\d+)" height="(\d+)"(?: rx="0")? fill="#([0-9A-Fa-f]{6})")re"
      R"re((?: opacity="([0-9.]+)")?\s*/>)re"
      R"re(|<g fill="#([0-9A-Fa-f]{6})"(?: opacity="([0-9.]+)")?>)re"
      R"re(<rect (?:x="0" y="0" )?width="(\d+)" height="(\d+)"(?: rx="0")?\s*/></g>))re");
  std::smatch m;
  if (!std::regex_search(head, m, kHead, std::regex_constants::match_continuous))
    return std::nullopt;
  const std::string root = m[1].str();
  for (const char* effect : {"opacity", "filter", "mask", "clip", "style", "transform"})
    if (root.find(effect) != std::string::npos) return std::nullopt;
  bool grouped = m[8].matched;
  const std::string w = grouped ? m[10].str() : m[4].str();
  const std::string h = grouped ? m[11].str() : m[5].str();
  if (w != m[2].str() || h != m[3].str()) return std::nullopt;
  SDL_Color colour = straightColour(grouped ? m[8].str() : m[6].str(), grouped ? m[9] : m[7]);
  // An opaque ground makes the whole raster opaque: one copy, cheaper than a fill and a blend.
  if (colour.a == 255) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string rest = root + text.substr(static_cast<size_t>(m.position(0) + m.length(0)));
  return DimUnder{colour, std::move(rest)};
}

}  // namespace

// One SVG document, shared by this thread and the workers; librsvg draws one handle on one
// thread at a time, so every use holds its lock.
struct Renderer::Doc {
  std::mutex m;
  std::string path;
  std::string text;  // read from here instead of the file when set (the file's name still
                     // resolves what it refers to)
  RsvgHandle* handle = nullptr;
  bool tried = false;
  bool failed = false;
  std::string error;
  double iw = 0, ih = 0;  // intrinsic size, 0 when the document has none

  explicit Doc(std::string p) : path(std::move(p)) {}
  ~Doc() {
    if (handle) g_object_unref(handle);
  }
  // Under m.
  void load() {
    tried = true;
    GError* err = nullptr;
    if (text.empty()) {
      handle = rsvg_handle_new_from_file(path.c_str(), &err);
    } else {
      GInputStream* in = g_memory_input_stream_new_from_data(
          text.data(), static_cast<gssize>(text.size()), nullptr);
      GFile* base = g_file_new_for_path(path.c_str());
      handle = rsvg_handle_new_from_stream_sync(in, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &err);
      g_object_unref(base);
      g_object_unref(in);
    }
    if (!handle) {
      failed = true;
      error = err ? err->message : "can't read " + path;
      if (err) g_error_free(err);
      return;
    }
    gdouble w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) {
      iw = w;
      ih = h;
    } else {
      gboolean hasViewBox = FALSE;
      RsvgRectangle viewBox{};
      rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                           &viewBox);
      if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        iw = viewBox.width;
        ih = viewBox.height;
      }
    }
  }
};

// A raster drawn on any thread, straight alpha, ready to upload.
struct Renderer::Pixels {
  cairo_surface_t* surface = nullptr;
  int w = 0, h = 0;  // the whole raster; the surface holds `part` of it
  Box part;
  bool opaque = false;
  bool docFailed = false;  // the document can't be drawn at all (else: no memory)
  std::string error;

  Pixels() = default;
  Pixels(Pixels&& o) noexcept { *this = std::move(o); }
  Pixels& operator=(Pixels&& o) noexcept {
    std::swap(surface, o.surface);
    w = o.w;
    h = o.h;
    part = o.part;
    opaque = o.opaque;
    docFailed = o.docFailed;
    error = std::move(o.error);
    return *this;
  }
  ~Pixels() {
    if (surface) cairo_surface_destroy(surface);
  }

  static Pixels draw(Doc& d, int w, int h) {
    Pixels px;
    px.w = w;
    px.h = h;
    std::lock_guard<std::mutex> lock(d.m);
    if (!d.tried) d.load();
    if (d.failed) {
      px.docFailed = true;
      px.error = d.error;
      return px;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      px.error = "no memory for " + std::to_string(w) + "x" + std::to_string(h);
      return px;
    }
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    // The art fills its box, as a scaled picture does, even where the box and the document
    // differ in shape.
    if (d.iw > 0 && d.ih > 0) {
      cairo_scale(cr, w / d.iw, h / d.ih);
      viewport = {0, 0, d.iw, d.ih};
    }
    GError* err = nullptr;
    bool ok = rsvg_handle_render_document(d.handle, cr, &viewport, &err);
    cairo_destroy(cr);
    if (!ok) {
      d.failed = true;
      d.error = err ? err->message : "render failed";
      if (err) g_error_free(err);
      cairo_surface_destroy(surface);
      px.docFailed = true;
      px.error = d.error;
      return px;
    }
    cairo_surface_flush(surface);
    // A parsed document holds far more than its file; the next size reads it again.
    g_object_unref(d.handle);
    d.handle = nullptr;
    d.tried = false;
    Box visible;
    px.opaque = straightenAlpha(cairo_image_surface_get_data(surface), w, h,
                                cairo_image_surface_get_stride(surface), &visible);
    px.part = Box{0, 0, w, h};
    px.surface = surface;
    px.keepVisible(visible);
    return px;
  }

  // Cuts the raster down to its visible box and the bleed around it when that saves enough:
  // less to hold, and less to blend every frame.
  void keepVisible(Box visible) {
    if (visible.empty()) visible = Box{0, 0, 1, 1};
    int x0 = std::max(0, visible.x - kBleedRings), y0 = std::max(0, visible.y - kBleedRings);
    int x1 = std::min(w, visible.x + visible.w + kBleedRings);
    int y1 = std::min(h, visible.y + visible.h + kBleedRings);
    Box box{x0, y0, x1 - x0, y1 - y0};
    if (static_cast<double>(box.w) * box.h > kCutBelow * w * h) return;
    cairo_surface_t* cut = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
    if (cairo_surface_status(cut) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(cut);
      return;  // the whole raster serves
    }
    const uint8_t* from = cairo_image_surface_get_data(surface);
    int fromStride = cairo_image_surface_get_stride(surface);
    uint8_t* to = cairo_image_surface_get_data(cut);
    int toStride = cairo_image_surface_get_stride(cut);
    for (int y = 0; y < box.h; ++y)
      std::memcpy(to + static_cast<ptrdiff_t>(y) * toStride,
                  from + static_cast<ptrdiff_t>(box.y + y) * fromStride + box.x * 4,
                  static_cast<size_t>(box.w) * 4);
    cairo_surface_mark_dirty(cut);
    cairo_surface_destroy(surface);
    surface = cut;
    part = box;
  }
};

// The workers and what passes between them and this thread.
struct Renderer::Ahead {
  struct Job {
    std::shared_ptr<Doc> doc;
    std::string key, id;
    int w = 0, h = 0;
    bool now = false;  // a frame shows it: never held back by the cap below
    size_t bytes() const { return static_cast<size_t>(w) * h * 4; }
  };
  struct Done {
    std::string key, id;
    Pixels px;
  };

  std::mutex m;
  std::condition_variable work, done;
  std::deque<Job> queue;
  std::unordered_set<std::string> busy;  // being drawn now
  std::vector<Done> finished;
  bool quit = false;
  bool trim = false;  // a worker hands the heaps' free memory back to the system
  // Rasters being drawn or finished and not yet taken, in bytes: art that may show next waits
  // while they pass `cap` (each worker holds up to a screenful, and a finished one stays until
  // the frame's thread takes it).
  size_t held = 0;
  size_t cap = SIZE_MAX;
  std::vector<std::thread> threads;
  // This thread's own: keys queued, being drawn or finished and not yet taken.
  std::unordered_set<std::string> asked;

  Ahead() {
    unsigned cores = std::thread::hardware_concurrency();
    unsigned n = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxWorkers);
    for (unsigned i = 0; i < n; ++i) threads.emplace_back([this] { run(); });
  }
  ~Ahead() {
    {
      std::lock_guard<std::mutex> lock(m);
      quit = true;
    }
    work.notify_all();
    for (auto& t : threads) t.join();
  }
  void run() {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      work.wait(lock, [this] { return quit || trim || ready(); });
      if (quit) return;
      if (trim) {
        // Off the frame's thread: trimming every heap takes tens of milliseconds.
        trim = false;
        lock.unlock();
        malloc_trim(0);
        lock.lock();
        continue;
      }
      drawNext(lock);
    }
  }
  // Under m: the first job in line may start.
  bool ready() const {
    if (queue.empty()) return false;
    const Job& j = queue.front();
    return j.now || held == 0 || held + j.bytes() <= cap;
  }
  // Under m: a finished raster leaves for the frame's thread.
  Done take(std::vector<Done>::iterator f) {
    Done d = std::move(*f);
    finished.erase(f);
    held -= std::min(held, static_cast<size_t>(d.px.w) * d.px.h * 4);
    work.notify_all();
    return d;
  }
  // Draws the first job in line, with m unlocked meanwhile; `lock` holds m.
  void drawNext(std::unique_lock<std::mutex>& lock) {
    Job job = std::move(queue.front());
    queue.pop_front();
    held += job.bytes();
    busy.insert(job.key);
    lock.unlock();
    Pixels px = Pixels::draw(*job.doc, job.w, job.h);
    lock.lock();
    busy.erase(job.key);
    finished.push_back({std::move(job.key), std::move(job.id), std::move(px)});
    done.notify_all();
  }
  // Under m.
  bool pending() const { return !queue.empty() || !busy.empty() || !finished.empty(); }
};

Renderer::Renderer(SDL_Renderer* sdl, std::string assetDir, LogFn log)
    : sdl_(sdl), assetDir_(std::move(assetDir)), log_(std::move(log)) {
  if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // Rasters are large and come and go: each its own mapping, so one let go is memory handed
  // back, not a hole kept in a heap (glibc would otherwise raise the threshold past them).
  mallopt(M_MMAP_THRESHOLD, kOwnMapping);
  mallopt(M_ARENA_MAX, kArenas);
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) log_(std::string("text is off: ") + TTF_GetError());
}

Renderer::~Renderer() {
  ahead_.reset();
  dropTextures();
  for (auto& [key, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  if (ttfReady_) TTF_Quit();
}

void Renderer::logOnce(const std::string& key, const std::string& line) {
  if (logged_.emplace(key, true).second) log_(line);
}

void Renderer::drawInto(SDL_Surface* surface) {
  target_ = surface;
}

SDL_Surface* Renderer::mixTarget() {
  if (!software_) return nullptr;
  SDL_Surface* s = target_;
  if (!s) {
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    s = window ? SDL_GetWindowSurface(window) : nullptr;
  }
  if (!s || !s->pixels || SDL_MUSTLOCK(s) || s->w != outW_ || s->h != outH_) return nullptr;
  Uint32 f = s->format->format;
  if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return nullptr;
  // Output pixels are the surface's own: no target texture, viewport offset or scale between.
  if (SDL_GetRenderTarget(sdl_)) return nullptr;
  float sx = 0, sy = 0;
  SDL_RenderGetScale(sdl_, &sx, &sy);
  SDL_Rect vp{};
  SDL_RenderGetViewport(sdl_, &vp);
  if (sx != 1 || sy != 1 || vp.x != 0 || vp.y != 0 || vp.w != outW_ || vp.h != outH_)
    return nullptr;
  return s;
}

void Renderer::release(Raster& r) {
  if (r.tex) SDL_DestroyTexture(r.tex);
  if (r.pixels) cairo_surface_destroy(r.pixels);
  r.tex = nullptr;
  r.pixels = nullptr;
}

SDL_Texture* Renderer::textureOf(cairo_surface_t* pixels, int w, int h) {
  // Cairo's ARGB32 and SDL's ARGB8888 are both native-endian 0xAARRGGBB words.
  SDL_Texture* tex =
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, cairo_image_surface_get_data(pixels),
                    cairo_image_surface_get_stride(pixels));
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

SDL_Texture* Renderer::texture(Raster& r) {
  if (r.tex || !r.pixels) return r.tex;
  SDL_Texture* tex = textureOf(r.pixels, r.part.w, r.part.h);
  if (!tex) return nullptr;
  // Held once: the pixels go now that SDL has them.
  cairo_surface_destroy(r.pixels);
  r.pixels = nullptr;
  r.tex = tex;
  return tex;
}

namespace {

// The part of `r` inside `clip`; false when none is.
bool clipTo(SDL_Rect r, const SDL_Rect& clip, SDL_Rect& out) {
  return SDL_IntersectRect(&r, &clip, &out) == SDL_TRUE;
}

Rows surfaceRows(SDL_Surface* s, int x, int y) {
  return Rows{static_cast<uint8_t*>(s->pixels) + static_cast<long>(y) * s->pitch + x * 4, s->pitch};
}

}  // namespace

bool Renderer::mixRaster(Raster& r, const SDL_Rect& dst, uint8_t alpha, bool mirrored) {
  if (!mix_ || !r.pixels || dst.w != r.part.w || dst.h != r.part.h) return false;
  SDL_Rect in;
  if (!clipTo(dst, clip_, in)) return true;
  // What SDL has queued lands first.
  SDL_RenderFlush(sdl_);
  int stride = cairo_image_surface_get_stride(r.pixels);
  uint8_t* px = cairo_image_surface_get_data(r.pixels);
  int dx = in.x - dst.x, dy = in.y - dst.y;
  // Mirrored, the first row shown is the raster's last: its rows are read bottom up.
  int top = mirrored ? r.part.h - dy - in.h : dy;
  Rows src{px + static_cast<long>(top) * stride + dx * 4, stride};
  Rows out = surfaceRows(mix_, in.x, in.y);
  ++stats_.mixed;
  if (r.opaque && alpha == 255) {
    mixCopy(out, src, in.w, in.h, mirrored);
  } else {
    mixOver(out, src, in.w, in.h, alpha, mirrored);
  }
  return true;
}

bool Renderer::mixFill(const SDL_Rect& dst, SDL_Color c) {
  if (!mix_) return false;
  SDL_Rect in;
  if (!clipTo(dst, clip_, in)) return true;
  SDL_RenderFlush(sdl_);
  uint32_t argb = (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
                  (static_cast<uint32_t>(c.g) << 8) | c.b;
  ++stats_.mixed;
  render::mixFill(surfaceRows(mix_, in.x, in.y), in.w, in.h, argb);
  return true;
}

void Renderer::dropTextures() {
  for (auto& [id, a] : art_) {
    for (auto& r : a.rasters) release(r);
    a.rasters.clear();
    a.lastNewSize = 0;
  }
  for (auto& [key, t] : text_) SDL_DestroyTexture(t.tex);
  text_.clear();
  stats_.textBytes = 0;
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
  if (!needs_.empty()) requestAhead();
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
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      a.failed = true;
      logOnce("art:" + std::string(id), "art " + std::string(id) + " not drawn: no file " + path);
      return nullptr;
    }
    // One colour over the whole box is filled, not rasterised.
    Head head = readHead(path);
    if (auto c = plainColour(head)) {
      a.plain = true;
      a.colour = *c;
    }
    // Read on first drawing, by whichever thread draws it first.
    a.doc = std::make_shared<Doc>(path);
    if (!a.plain) {
      if (auto dim = dimUnder(path, head)) {
        a.dimUnder = true;
        a.colour = dim->colour;
        a.doc->text = std::move(dim->rest);
      }
    }
  }
  return it->second.failed ? nullptr : &it->second;
}

bool Renderer::rasterise(Art& a, std::string_view id, int w, int h, Raster& out) {
  Pixels px = Pixels::draw(*a.doc, w, h);
  return upload(id, px, out);
}

bool Renderer::upload(std::string_view id, Pixels& px, Raster& out) {
  if (!px.surface) {
    if (px.docFailed) {
      if (Art* a = art(id)) a->failed = true;
      logOnce("art:" + std::string(id), "art " + std::string(id) + " not drawn: " + px.error);
    } else {
      logOnce("raster:" + std::string(id), "art " + std::string(id) + ": " + px.error);
    }
    return false;
  }
  Raster r{nullptr, nullptr, px.w, px.h, frame_, px.opaque, false, px.part};
  if (keepsPixels()) {
    // Mixed here from the pixels themselves: nothing to copy.
    r.pixels = px.surface;
  } else {
    r.tex = textureOf(px.surface, px.part.w, px.part.h);
    if (!r.tex) logOnce("tex:" + std::string(id), "art " + std::string(id) + ": " + SDL_GetError());
    // The pixels live on in the texture: the CPU copy goes now.
    cairo_surface_destroy(px.surface);
  }
  px.surface = nullptr;
  if (!r.held()) return false;
  stats_.textureBytes += r.bytes();
  ++stats_.rasterised;
  out = r;
  return true;
}

Renderer::Raster* Renderer::find(Art& a, int w, int h) {
  for (auto& r : a.rasters)
    if (r.w == w && r.h == h) return &r;
  return nullptr;
}

Renderer::Raster* Renderer::raster(Art& a, std::string_view id, int w, int h, bool settle) {
  if (Raster* r = find(a, w, h)) {
    r->lastUsed = frame_;
    return r;
  }
  bool inFlight = false;
  if (Raster* r = fromWorkers(a, id, w, h, /*wait=*/settle, &inFlight)) {
    r->lastUsed = frame_;
    return r;
  }
  // Several sizes in one frame are several items, not a scale animation.
  bool scaling = !settle && !resting_ && a.lastNewSize != 0 && a.lastNewSize < frame_ &&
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
    if (static_cast<long>(bw) * bh > kQuickPixels || frameRasterMs_ >= kFrameRasterMs) {
      // The workers make the larger one, which the frames after use while the item grows: a
      // raster at each frame's size would be of no use by the time it was done.
      bool asked = ahead_ && ahead_->asked.count(rasterKey(id, bw, bh));
      return standIn(a, id, bw, bh, asked);
    }
    double start = nowMs();
    Raster made;
    bool ok = rasterise(a, id, bw, bh, made);
    frameRasterMs_ += nowMs() - start;
    if (!ok) return nullptr;
    a.rasters.push_back(made);
    return &a.rasters.back();
  }
  // A frame that is not settled rasterises only small pieces, and only for a few
  // milliseconds: how long a document takes is not known before it is drawn.
  if (!settle &&
      (inFlight || static_cast<long>(w) * h > kQuickPixels || frameRasterMs_ >= kFrameRasterMs))
    return standIn(a, id, w, h, inFlight);
  double start = nowMs();
  Raster made;
  bool ok = rasterise(a, id, w, h, made);
  frameRasterMs_ += nowMs() - start;
  if (!ok) return nullptr;
  a.lastNewSize = frame_;
  a.rasters.push_back(made);
  return &a.rasters.back();
}

Renderer::Raster* Renderer::standIn(Art& a, std::string_view id, int w, int h, bool inFlight) {
  std::string key = rasterKey(id, w, h);
  missed_.insert(key);
  approximate_ = true;
  if (!ahead_) ahead_ = std::make_unique<Ahead>();
  Ahead& A = *ahead_;
  if (!inFlight) {
    // The exact raster is made by the workers, before anything else they have.
    {
      std::lock_guard<std::mutex> lock(A.m);
      A.asked.insert(key);
      A.queue.push_front({a.doc, key, std::string(id), w, h, /*now=*/true});
    }
    A.work.notify_one();
  }
  // The raster of another size nearest to this one, when the art has one at least as big:
  // a smaller one drawn bigger would blur its edges into the ground.
  Raster* best = nullptr;
  double bestRatio = 0;
  for (auto& r : a.rasters) {
    if (r.w < w || r.h < h) continue;
    double ratio = static_cast<double>(r.w) * r.h / (static_cast<double>(w) * h);
    if (ratio > 1) ratio = 1 / ratio;
    if (!best || ratio > bestRatio) {
      best = &r;
      bestRatio = ratio;
    }
  }
  if (best) {
    best->lastUsed = frame_;
    return best;
  }
  // None: the workers have until the frame's deadline, else it shows on a frame after.
  Ahead::Done done;
  {
    std::unique_lock<std::mutex> lock(A.m);
    auto ready = [&] {
      return std::any_of(A.finished.begin(), A.finished.end(),
                         [&](const Ahead::Done& f) { return f.key == key; });
    };
    auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double, std::milli>(std::max(0.0, frameDeadline_ - nowMs())));
    if (!A.done.wait_until(lock, deadline, ready)) return nullptr;
    auto f = std::find_if(A.finished.begin(), A.finished.end(),
                          [&](const Ahead::Done& x) { return x.key == key; });
    done = A.take(f);
    A.asked.erase(key);
  }
  Raster r;
  if (!upload(id, done.px, r)) return nullptr;
  ++stats_.madeAhead;
  missed_.erase(key);
  a.rasters.push_back(r);
  return &a.rasters.back();
}

bool Renderer::exactPending() const {
  if (!ahead_ || missed_.empty()) return false;
  for (const auto& key : missed_)
    if (ahead_->asked.count(key)) {
      std::lock_guard<std::mutex> lock(ahead_->m);
      if (ahead_->busy.count(key) || std::any_of(ahead_->queue.begin(), ahead_->queue.end(),
                                                 [&](const Ahead::Job& j) { return j.key == key; }))
        return true;
    }
  return false;
}

void Renderer::keepExact(Art& a, const std::string& key, Raster r) {
  // The stand-ins made while it was drawn are of no more use.
  if (missed_.count(key)) {
    std::erase_if(a.rasters, [this](Raster& s) {
      if (!s.standIn) return false;
      stats_.textureBytes -= s.bytes();
      release(s);
      return true;
    });
  }
  a.rasters.push_back(r);
}

void Renderer::drawQuad(Raster* raster, SDL_Texture* tex, const rt::Affine& xf, double lx,
                        double ly, double lh, double outW, double outH, double alpha, bool opaque,
                        const Part* part) {
  Decomposed d = decompose(xf);
  if (d.sx <= 0 || d.sy == 0) return;
  bool mirrored = d.sy < 0;
  bool rotated = std::fabs(d.deg) > 1e-6;
  if (part && rotated) {
    // The part's own rectangle, in local units and output pixels.
    double lw = outW / (d.sx * lb_.scale);
    lx += lw * part->x / part->fullW;
    ly += lh * part->y / part->fullH;
    lh = lh * part->h / part->fullH;
    outW = outW * part->w / part->fullW;
    outH = outH * part->h / part->fullH;
  }
  // The corner that becomes the top-left of the unmirrored rectangle once rotated.
  double cx = 0, cy = 0;
  xf.apply(lx, mirrored ? ly + lh : ly, cx, cy);
  double ox = 0, oy = 0;
  lb_.toOutput(cx, cy, ox, oy);
  Uint8 alphaMod = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  // The texture SDL draws, with the item's alpha; null when there is none.
  auto forSdl = [&]() -> SDL_Texture* {
    if (raster) tex = texture(*raster);
    if (tex) SDL_SetTextureAlphaMod(tex, alphaMod);
    return tex;
  };
  if (!rotated) {
    // On the pixel grid: an exact-size raster lands one texel per pixel.
    SDL_Rect dst{static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)),
                 static_cast<int>(std::lround(outW)), static_cast<int>(std::lround(outH))};
    if (part) {
      // A whole number of pixels into the whole raster's place: exact rasters stay on the grid.
      double sx = static_cast<double>(dst.w) / part->fullW;
      double sy = static_cast<double>(dst.h) / part->fullH;
      int top = mirrored ? part->fullH - (part->y + part->h) : part->y;
      int x0 = dst.x + static_cast<int>(std::lround(part->x * sx));
      int x1 = dst.x + static_cast<int>(std::lround((part->x + part->w) * sx));
      int y0 = dst.y + static_cast<int>(std::lround(top * sy));
      int y1 = dst.y + static_cast<int>(std::lround((top + part->h) * sy));
      dst = {x0, y0, x1 - x0, y1 - y0};
      if (dst.w <= 0 || dst.h <= 0) return;
    }
    if (raster && mixRaster(*raster, dst, alphaMod, mirrored)) return;
    if (!forSdl()) return;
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
  if (!forSdl()) return;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_FRect dst{static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(outW),
                static_cast<float>(outH)};
  SDL_FPoint pivot{0, 0};
  SDL_RenderCopyExF(sdl_, tex, nullptr, &dst, d.deg, &pivot,
                    mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Renderer::fillBox(const rt::DrawItem& item, SDL_Color colour, int w, int h) {
  Decomposed d = decompose(item.xf);
  double alpha = std::clamp(item.alpha, 0.0, 1.0);
  Uint8 am = static_cast<Uint8>(std::lround(alpha * 255));
  // As a texture of this colour drawn with the item's alpha.
  SDL_Color c{colour.r, colour.g, colour.b, static_cast<Uint8>((colour.a * am + 127) / 255)};
  if (std::fabs(d.deg) <= 1e-6) {
    double cx = 0, cy = 0, ox = 0, oy = 0;
    item.xf.apply(0, d.sy < 0 ? item.h : 0, cx, cy);
    lb_.toOutput(cx, cy, ox, oy);
    SDL_Rect dst{static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)), w, h};
    if (mixFill(dst, c)) return;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(sdl_, &dst);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    return;
  }
  // Turned: the box's corners, as two triangles.
  SDL_Vertex v[4];
  const double corners[4][2] = {{0, 0}, {item.w, 0}, {item.w, item.h}, {0, item.h}};
  for (int i = 0; i < 4; ++i) {
    double sx = 0, sy = 0, ox = 0, oy = 0;
    item.xf.apply(corners[i][0], corners[i][1], sx, sy);
    lb_.toOutput(sx, sy, ox, oy);
    v[i] = SDL_Vertex{{static_cast<float>(ox), static_cast<float>(oy)}, c, {0, 0}};
  }
  const int order[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(sdl_, nullptr, v, 4, order, 6);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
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
  a->shown = frame_;
  if (a->plain && std::fabs(d.deg) <= 1e-6) {
    fillBox(item, a->colour, w, h);
    return;
  }
  if (a->dimUnder) fillBox(item, a->colour, w, h);
  Raster* r = raster(*a, item.art, w, h, settle);
  if (!r || !r->held()) return;
  if (r->part.w == r->w && r->part.h == r->h) {
    drawQuad(r, nullptr, item.xf, 0, 0, item.h, outW, outH, item.alpha, r->opaque);
  } else {
    Part part{r->w, r->h, r->part.x, r->part.y, r->part.w, r->part.h};
    drawQuad(r, nullptr, item.xf, 0, 0, item.h, outW, outH, item.alpha, r->opaque, &part);
  }
}

TTF_Font* Renderer::font(bool bold, int px) {
  auto key = std::make_pair(bold, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const char* path = bold ? kFontBold : kFont;
  TTF_Font* f = TTF_OpenFont(path, px);
  if (!f) logOnce(std::string("font:") + path, std::string("text not drawn: ") + TTF_GetError());
  fonts_.emplace(key, f);
  stats_.fonts = fonts_.size();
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
  stats_.textBytes += static_cast<size_t>(run.w) * run.h * 4;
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
    drawQuad(nullptr, run->tex, item.xf, lx, top + skip * static_cast<double>(i), lh,
             lw * d.sx * lb_.scale, lh * sy * lb_.scale, item.alpha);
  }
}

bool Renderer::onStage(const rt::DrawItem& item, const SDL_Rect& stage) const {
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  const double corners[4][2] = {{0, 0}, {item.w, 0}, {item.w, item.h}, {0, item.h}};
  for (const auto& c : corners) {
    double sx = 0, sy = 0, ox = 0, oy = 0;
    item.xf.apply(c[0], c[1], sx, sy);
    lb_.toOutput(sx, sy, ox, oy);
    x0 = std::min(x0, ox), x1 = std::max(x1, ox);
    y0 = std::min(y0, oy), y1 = std::max(y1, oy);
  }
  // On the stage when it reaches past the centre of one of its pixels: a box that only meets
  // its edge (the room beside the one shown) covers none of them.
  return x1 > stage.x + 0.5 && x0 < stage.x + stage.w - 0.5 && y1 > stage.y + 0.5 &&
         y0 < stage.y + stage.h - 0.5;
}

size_t Renderer::firstSeen(const rt::DrawList& list, const SDL_Rect& stage) {
  for (size_t i = list.items.size(); i-- > 0;) {
    const rt::DrawItem& item = list.items[i];
    if (item.kind != rt::DrawItem::Kind::Art || item.alpha < 1 || item.art.empty()) continue;
    Decomposed d = decompose(item.xf);
    if (d.sx <= 0 || d.sy == 0 || std::fabs(d.deg) > 1e-6) continue;
    int w = static_cast<int>(std::lround(item.w * d.sx * lb_.scale));
    int h = static_cast<int>(std::lround(item.h * std::fabs(d.sy) * lb_.scale));
    if (w < stage.w || h < stage.h) continue;
    double cx = 0, cy = 0, ox = 0, oy = 0;
    item.xf.apply(0, d.sy < 0 ? item.h : 0, cx, cy);
    lb_.toOutput(cx, cy, ox, oy);
    int x = static_cast<int>(std::lround(ox)), y = static_cast<int>(std::lround(oy));
    if (x > stage.x || y > stage.y || x + w < stage.x + stage.w || y + h < stage.y + stage.h)
      continue;
    auto it = art_.find(item.art);
    if (it == art_.end() || it->second.failed) continue;
    Art& a = it->second;
    bool covers = a.plain ? a.colour.a == 255 && !a.dimUnder : false;
    if (!a.plain) {
      const Raster* r = find(a, w, h);
      covers = r && r->opaque && r->held();
    }
    if (covers) return i;
  }
  return 0;
}

void Renderer::draw(const rt::DrawList& list, bool settle) {
  checkOutputSize();
  ++frame_;
  approximate_ = false;
  missed_.clear();
  frameRasterMs_ = 0;
  frameDeadline_ = nowMs() + kFrameWaitMs;
  rushFirstShowing(list);
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  mix_ = mixTarget();
  // The bars, then the stage: each pixel is filled once.
  SDL_Rect stageRect{lb_.x, lb_.y, lb_.w, lb_.h};
  clip_ = stageRect;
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
  // What lies under a picture that covers the whole stage is not seen: a page over the house
  // is drawn alone.
  size_t first = firstSeen(list, stageRect);
  if (first == 0) {
    SDL_SetRenderDrawColor(sdl_, kCream.r, kCream.g, kCream.b, kCream.a);
    SDL_RenderFillRect(sdl_, &stageRect);
  }
  // Nothing drawn spills into the bars, as nothing shows outside a stage.
  SDL_RenderSetClipRect(sdl_, &stageRect);
  size_t offStage = 0;  // the art left out beside the stage, as a sum of its ids' hashes
  for (size_t i = first; i < list.items.size(); ++i) {
    const rt::DrawItem& item = list.items[i];
    if (item.kind == rt::DrawItem::Kind::Art) {
      // Art wholly off the stage (the rooms beside the one shown) is neither drawn nor held.
      if (!onStage(item, stageRect)) {
        if (Art* a = art(item.art)) a->offStage = frame_;
        offStage += std::hash<std::string_view>{}(item.art);
        continue;
      }
      drawArt(item, settle);
    } else {
      drawText(item);
    }
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
  mix_ = nullptr;
  // Other art went off the stage or came on (a swipe to another room): what is made ahead
  // changes with it.
  bool besideChanged = offStage != offStage_;
  offStage_ = offStage;
  if (besideChanged && !needs_.empty()) requestAhead();
  evict();
}

void Renderer::drawResting(const rt::DrawList& list) {
  resting_ = true;
  draw(list, false);
  resting_ = false;
}

void Renderer::prepare(const std::vector<ArtRequest>& requests) {
  checkOutputSize();
  for (const ArtRequest& req : requests) {
    int w = std::min(kMaxRaster, static_cast<int>(std::lround(req.w * lb_.scale)));
    int h = std::min(kMaxRaster, static_cast<int>(std::lround(req.h * lb_.scale)));
    if (w <= 0 || h <= 0) continue;
    if (Art* a = art(req.id); a && !a->plain) raster(*a, req.id, w, h, /*settle=*/true);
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

size_t Renderer::textureBudget() {
  checkOutputSize();
  size_t screen = screenBytes();
  return std::max(kBudgetFloor, kBudgetScreens * screen);
}

void Renderer::evict() {
  size_t budget = textureBudget();
  if (stats_.textureBytes > budget) {
    // What the last frame drew stays; of the rest, what nothing asks for goes first, least
    // recently drawn first, then the furthest of what may come next.
    struct Ref {
      Art* art;
      size_t index;
      size_t rank;  // SIZE_MAX: not wanted
      uint64_t lastUsed;
    };
    std::vector<Ref> refs;
    for (auto& [id, a] : art_) {
      for (size_t i = 0; i < a.rasters.size(); ++i) {
        const Raster& r = a.rasters[i];
        if (r.lastUsed >= frame_) continue;
        auto w = wanted_.find(rasterKey(id, r.w, r.h));
        refs.push_back({&a, i, w == wanted_.end() ? SIZE_MAX : w->second, r.lastUsed});
      }
    }
    std::sort(refs.begin(), refs.end(), [](const Ref& x, const Ref& y) {
      if (x.rank != y.rank) return x.rank > y.rank;
      return x.lastUsed < y.lastUsed;
    });
    size_t freed = 0;
    for (Ref& ref : refs) {
      if (stats_.textureBytes <= budget) break;
      Raster& r = ref.art->rasters[ref.index];
      size_t bytes = r.bytes();
      release(r);
      stats_.textureBytes -= bytes;
      freed += bytes;
      ++stats_.evicted;
    }
    for (auto& [id, a] : art_) {
      std::erase_if(a.rasters, [](const Raster& r) { return !r.held(); });
    }
    // glibc keeps large freed blocks in its heap; what went here is not coming back soon.
    if (freed >= kTrimBytes) {
      if (!ahead_) ahead_ = std::make_unique<Ahead>();
      {
        std::lock_guard<std::mutex> lock(ahead_->m);
        ahead_->trim = true;
      }
      ahead_->work.notify_one();
    }
  }
  // Text lines are quick to make again: beyond half a screenful of them the least recently
  // drawn go, and many lines not drawn for a while go whatever their size.
  size_t screen = screenBytes();
  size_t textBudget = std::max(kTextFloor, screen / 2);
  if (stats_.textBytes > textBudget) {
    std::vector<std::pair<uint64_t, const std::string*>> idle;
    for (const auto& [key, t] : text_)
      if (t.lastUsed < frame_) idle.emplace_back(t.lastUsed, &key);
    std::sort(idle.begin(), idle.end());
    std::vector<std::string> gone;
    size_t bytes = stats_.textBytes;
    for (const auto& [used, key] : idle) {
      if (bytes <= textBudget) break;
      const TextRun& t = text_.find(*key)->second;
      bytes -= static_cast<size_t>(t.w) * t.h * 4;
      gone.push_back(*key);
    }
    for (const std::string& key : gone) dropText(text_.find(key));
  }
  if (text_.size() > kTextKeep) {
    for (auto it = text_.begin(); it != text_.end();)
      it = frame_ - it->second.lastUsed > kTextIdleFrames ? dropText(it) : std::next(it);
  }
}

Renderer::StringMap<Renderer::TextRun>::iterator Renderer::dropText(
    StringMap<TextRun>::iterator it) {
  SDL_DestroyTexture(it->second.tex);
  stats_.textBytes -= static_cast<size_t>(it->second.w) * it->second.h * 4;
  return text_.erase(it);
}

bool Renderer::work(double budgetMs) {
  if (!ahead_) return false;
  bool more = uploadFinished(budgetMs, /*wait=*/true);
  evict();
  return more;
}

void Renderer::ahead(const std::vector<rt::ArtNeed>& needs) {
  needs_ = needs;
  requestAhead();
}

void Renderer::requestAhead() {
  checkOutputSize();
  size_t budget = textureBudget();
  wanted_.clear();
  // What is on the stage first, whatever it costs; then what may show next — the art of the
  // rooms beside the stage among it — while the budget lasts.
  auto beside = [this](const rt::ArtNeed& need) {
    auto it = art_.find(need.art);
    return it != art_.end() && it->second.offStage == frame_ && it->second.shown != frame_;
  };
  std::vector<const rt::ArtNeed*> order;
  order.reserve(needs_.size());
  for (const rt::ArtNeed& need : needs_) order.push_back(&need);
  auto shows = std::stable_partition(order.begin(), order.end(), [&](const rt::ArtNeed* n) {
    return n->distance == 0 && !beside(*n);
  });
  const size_t shownNow = static_cast<size_t>(shows - order.begin());
  std::vector<Ahead::Job> jobs;
  size_t bytes = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const rt::ArtNeed& need = *order[i];
    int w = std::min(kMaxRaster, static_cast<int>(std::lround(need.w * lb_.scale)));
    int h = std::min(kMaxRaster, static_cast<int>(std::lround(need.h * lb_.scale)));
    if (w <= 0 || h <= 0) continue;
    std::string key = rasterKey(need.art, w, h);
    if (wanted_.count(key)) continue;
    Art* a = art(need.art);
    if (a && a->plain) continue;
    size_t b = static_cast<size_t>(w) * h * 4;
    // Nearest first: what is further would only push out what is nearer.
    if (i >= shownNow && bytes + b > budget) break;
    bytes += b;
    wanted_.emplace(key, wanted_.size());
    if (!a || find(*a, w, h)) continue;
    jobs.push_back({a->doc, std::move(key), need.art, w, h});
  }
  if (jobs.empty() && !ahead_) return;
  if (!ahead_) ahead_ = std::make_unique<Ahead>();
  Ahead& A = *ahead_;
  {
    std::lock_guard<std::mutex> lock(A.m);
    A.cap = kHeldScreens * screenBytes();
    // What shows as a stand-in now stays first in line.
    std::erase_if(A.queue, [&](const Ahead::Job& j) {
      if (missed_.count(j.key)) return false;
      A.asked.erase(j.key);
      return true;
    });
    for (auto& j : jobs)
      if (A.asked.insert(j.key).second) A.queue.push_back(std::move(j));
  }
  A.work.notify_all();
}

void Renderer::rushFirstShowing(const rt::DrawList& list) {
  if (!ahead_) return;
  std::vector<Ahead::Job> jobs;
  for (const rt::DrawItem& item : list.items) {
    if (item.kind != rt::DrawItem::Kind::Art || item.art.empty() || item.alpha <= 0) continue;
    Decomposed d = decompose(item.xf);
    int w = std::min(kMaxRaster, static_cast<int>(std::lround(item.w * d.sx * lb_.scale)));
    int h =
        std::min(kMaxRaster, static_cast<int>(std::lround(item.h * std::fabs(d.sy) * lb_.scale)));
    if (w <= 0 || h <= 0) continue;
    Art* a = art(item.art);
    if (!a || a->plain || !a->rasters.empty()) continue;
    jobs.push_back({a->doc, rasterKey(item.art, w, h), std::string(item.art), w, h});
  }
  if (jobs.size() < 2) return;
  Ahead& A = *ahead_;
  {
    std::lock_guard<std::mutex> lock(A.m);
    // The workers take the frame's last pieces first while this thread draws from its first.
    for (auto& j : jobs) {
      if (A.busy.count(j.key)) continue;
      if (std::any_of(A.finished.begin(), A.finished.end(),
                      [&](const Ahead::Done& f) { return f.key == j.key; }))
        continue;
      std::erase_if(A.queue, [&](const Ahead::Job& q) { return q.key == j.key; });
      A.asked.insert(j.key);
      j.now = true;
      A.queue.push_front(std::move(j));
    }
  }
  A.work.notify_all();
}

Renderer::Raster* Renderer::fromWorkers(Art& a, std::string_view id, int w, int h, bool wait,
                                        bool* inFlight) {
  if (!ahead_) return nullptr;
  Ahead& A = *ahead_;
  std::string key = rasterKey(id, w, h);
  if (!A.asked.count(key)) return nullptr;
  Ahead::Done done;
  {
    std::unique_lock<std::mutex> lock(A.m);
    auto queued = std::find_if(A.queue.begin(), A.queue.end(),
                               [&](const Ahead::Job& j) { return j.key == key; });
    if (queued != A.queue.end()) {
      if (!wait) {
        // Shown now: first in line.
        Ahead::Job job = std::move(*queued);
        A.queue.erase(queued);
        job.now = true;
        A.queue.push_front(std::move(job));
        *inFlight = true;
        return nullptr;
      }
      A.queue.erase(queued);
      A.asked.erase(key);
      return nullptr;
    }
    if (!wait && A.busy.count(key)) {
      *inFlight = true;
      return nullptr;
    }
    // While a worker draws it, this thread draws what is next in line (the rest of this
    // frame's first showings, when there are any) instead of idling.
    while (A.busy.count(key)) {
      if (A.queue.empty()) {
        A.done.wait(lock, [&] { return !A.busy.count(key) || !A.queue.empty(); });
        continue;
      }
      A.drawNext(lock);
    }
    auto f = std::find_if(A.finished.begin(), A.finished.end(),
                          [&](const Ahead::Done& x) { return x.key == key; });
    A.asked.erase(key);
    if (f == A.finished.end()) return nullptr;
    done = A.take(f);
  }
  Raster r;
  if (!upload(id, done.px, r)) return nullptr;
  ++stats_.madeAhead;
  keepExact(a, key, r);
  return &a.rasters.back();
}

void Renderer::take(std::string_view id, const std::string& key, Pixels& px) {
  ahead_->asked.erase(key);
  if (!wanted_.count(key) && !missed_.count(key)) return;  // no longer near: let it go
  Art* a = art(id);
  if (!a || find(*a, px.w, px.h)) return;
  Raster r;
  if (upload(id, px, r)) {
    ++stats_.madeAhead;
    keepExact(*a, key, r);
  }
}

bool Renderer::uploadFinished(double budgetMs, bool wait) {
  if (!ahead_) return false;
  Ahead& A = *ahead_;
  double start = nowMs();
  for (;;) {
    Ahead::Done done;
    {
      std::unique_lock<std::mutex> lock(A.m);
      if (A.finished.empty()) {
        bool drawing = !A.queue.empty() || !A.busy.empty();
        double left = budgetMs - (nowMs() - start);
        if (!wait || !drawing || left <= 0) return drawing;
        // Nothing to upload yet: sleep until a worker finishes, not spin.
        A.done.wait_for(lock, std::chrono::duration<double, std::milli>(left),
                        [&] { return !A.finished.empty() || (A.queue.empty() && A.busy.empty()); });
        if (A.finished.empty()) return A.pending();
      }
      done = A.take(A.finished.begin());
    }
    take(done.id, done.key, done.px);
    if (nowMs() - start >= budgetMs) {
      std::lock_guard<std::mutex> lock(A.m);
      return A.pending();
    }
  }
}

}  // namespace render
