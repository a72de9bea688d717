// Draws a DrawList with an SDL_Renderer: the stage letterboxed into the output, SVG art
// rasterised through librsvg + cairo at the size it is drawn, text through SDL_ttf.
//
// Rasters are made once per art id and output size and kept as textures; a change of output
// size (a resize, another display's DPI) starts the caches afresh. Only art that is drawn,
// asked for by prepare() or named by ahead() is ever rasterised.
//
// Art ahead: ahead() names what the stage may show next; worker threads rasterise it into
// cairo image surfaces (each document behind its own lock), and work() uploads the finished
// ones as textures on the calling thread, a few milliseconds at a time. Art a frame draws that
// is not ready yet is rasterised there and then only when it is small; else its raster of
// another size stands in, or the frame waits a few milliseconds for the workers and leaves it
// out after, and approximate() says the frames after are to show the exact one (a settled
// draw, for a shot, makes everything there and then). A dim that is one colour over its box
// is filled. Rasters are held under a byte budget chosen from the output size: what the last
// frame drew and the nearest of what may come next stay, the least recently drawn of the rest
// go. Art wholly beside the stage (the rooms a swipe away) is neither drawn nor counted as
// shown: it is made ahead after what shows, while the budget lasts.
//
// On SDL's software renderer, art drawn one texel per pixel (placed, faded, mirrored — all
// but turned or scaled) is mixed into the output surface here (render/mix.h), several pixels
// at a time: its raster is kept as pixels, not as a texture. Art drawn turned or scaled, and
// text, go through SDL.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/letterbox.h"
#include "render/pixels.h"
#include "runtime/art_ahead.h"
#include "runtime/draw_list.h"

typedef struct _RsvgHandle RsvgHandle;
typedef struct _TTF_Font TTF_Font;
typedef struct _cairo_surface cairo_surface_t;

namespace render {

// A piece of art at the size it will be drawn, in stage pixels (box times world scale).
struct ArtRequest {
  std::string id;
  double w = 0, h = 0;
};

class Renderer {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // `log` gets one line per problem (an art file that is missing or broken, a font that
  // can't be opened); stderr when empty.
  Renderer(SDL_Renderer* sdl, std::string assetDir, LogFn log = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the whole output: bars, the cream stage, then the list clipped to the stage.
  // Does not present. While art is scaling (a new size every few frames) a raster of a
  // nearby size stands in; pass settle = true to draw every item at its exact size.
  void draw(const rt::DrawList& list, bool settle = false);
  // The last draw let a stand-in raster show: draw once more with settle (or drawResting)
  // when the stage comes to rest.
  bool approximate() const { return approximate_; }
  // Draws every item at its exact size as settle does, but without waiting: what is not
  // ready yet is left to the workers and a stand-in shows (approximate() again).
  void drawResting(const rt::DrawList& list);
  // A stand-in of the last draw waits for its exact raster, still with the workers: a
  // settled draw now would make it on this thread; once false it is there to draw.
  bool exactPending() const;

  // Rasterises art before its screen shows.
  void prepare(const std::vector<ArtRequest>& art);
  void prepare(const rt::DrawList& list);

  // Does up to `budgetMs` of pending ahead work (rasterising or uploading art asked for by
  // prepare-ahead) on the calling (main) thread; true while more is pending.
  bool work(double budgetMs);
  // The art the stage may show next, nearest first (rt::artAhead): made ready by work().
  void ahead(const std::vector<rt::ArtNeed>& needs);

  // The software renderer `sdl` draws into `surface` (a surface of its own, not a window's):
  // art is mixed into it here. A window's software renderer is found without it.
  void drawInto(SDL_Surface* surface);

  // The letterbox for the current output size.
  host::Letterbox letterbox();

  // Forgets every texture (the device was reset and they are gone); rasters are made anew.
  void invalidate() {
    dropTextures();
    if (!needs_.empty()) requestAhead();
  }

  struct Stats {
    uint64_t rasterised = 0;  // SVG rasters made so far
    uint64_t textRuns = 0;    // text lines rendered so far
    size_t textureBytes = 0;  // held in art rasters now
    uint64_t madeAhead = 0;   // rasters the workers made that were uploaded
    uint64_t evicted = 0;     // rasters let go under the budget
    size_t textBytes = 0;     // held in text lines now
    size_t fonts = 0;         // faces open (one per weight and size)
    uint64_t mixed = 0;       // art draws mixed into the output here, not drawn by SDL
  };
  // The bytes of art rasters held before the least recently drawn go, for the current output.
  size_t textureBudget();
  const Stats& stats() const { return stats_; }
  size_t textLines() const { return text_.size(); }

 private:
  struct Raster {
    // One or the other: pixels to mix into the output, or a texture for SDL to draw (made from
    // the pixels the first time SDL must draw it).
    SDL_Texture* tex = nullptr;
    cairo_surface_t* pixels = nullptr;
    int w = 0, h = 0;  // the whole raster's size; the texture holds `part` of it
    uint64_t lastUsed = 0;
    bool opaque = false;   // no see-through pixel: may be copied without blending
    bool standIn = false;  // made small for a frame that could not wait for the exact one
    Box part;              // the art's visible box and a margin; clear all round it
    size_t bytes() const { return static_cast<size_t>(part.w) * part.h * 4; }
    bool held() const { return tex || pixels; }
  };
  // Which part of a whole raster of fullW x fullH a texture holds.
  struct Part {
    int fullW, fullH, x, y, w, h;
  };
  struct Doc;
  struct Ahead;
  struct Pixels;
  struct Art {
    std::shared_ptr<Doc> doc;
    bool failed = false;
    std::vector<Raster> rasters;
    uint64_t lastNewSize = 0;  // frame of the last exact raster at a new size
    bool plain = false;        // one colour over the whole box: filled, never rasterised
    bool dimUnder = false;     // the same under the rest of the art, filled below its raster
    SDL_Color colour{};
    uint64_t shown = 0;     // the last frame that drew it on the stage
    uint64_t offStage = 0;  // the last frame that left it out, beside the stage
  };
  // Lets the maps be searched by the draw list's string_views without a copy.
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

  struct TextRun {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };

  void checkOutputSize();
  // One screenful of the output, in bytes of raster.
  size_t screenBytes() const {
    return static_cast<size_t>(std::max(0, outW_)) * std::max(0, outH_) * 4;
  }
  void dropTextures();
  // Lets a raster's pixels or texture go.
  void release(Raster& r);
  // A texture of cairo's w x h pixels, blended and filtered (null: no memory).
  SDL_Texture* textureOf(cairo_surface_t* pixels, int w, int h);
  // The raster as a texture, made from its pixels when it has none yet (null: no memory).
  SDL_Texture* texture(Raster& r);
  // Rasters are kept as pixels to mix here, not as textures.
  bool keepsPixels() const { return software_ && (target_ || SDL_RenderGetWindow(sdl_)); }
  // The output surface art is mixed into this frame, or null when SDL draws everything.
  SDL_Surface* mixTarget();
  // `r` mixed into the output at `dst` when it lands one texel per pixel there; false when SDL
  // is to draw it.
  bool mixRaster(Raster& r, const SDL_Rect& dst, uint8_t alpha, bool mirrored);
  // `dst` of the output under a straight-alpha colour, mixed here when the output allows.
  bool mixFill(const SDL_Rect& dst, SDL_Color c);
  Art* art(std::string_view id);
  Raster* raster(Art& a, std::string_view id, int w, int h, bool settle);
  bool rasterise(Art& a, std::string_view id, int w, int h, Raster& out);
  bool upload(std::string_view id, Pixels& px, Raster& out);
  Raster* find(Art& a, int w, int h);
  // The raster from the workers when they have it or are drawing it (waiting for it then);
  // null when this thread is to draw it (taken off their queue, if it was there).
  // Without `wait`, null with `inFlight` set while the workers still draw it.
  Raster* fromWorkers(Art& a, std::string_view id, int w, int h, bool wait, bool* inFlight);
  // What a frame that can't wait shows for art not ready: a raster of another size, or one made
  // small now; the exact one is asked of the workers unless `inFlight`.
  Raster* standIn(Art& a, std::string_view id, int w, int h, bool inFlight);
  // Keeps an exact raster from the workers, letting the stand-ins for it go.
  void keepExact(Art& a, const std::string& key, Raster r);
  // Uploads finished work and keeps it when it is still wanted.
  void take(std::string_view id, const std::string& key, Pixels& px);
  // Art the frame draws for the first time, handed to the workers at once so they make it
  // beside this thread.
  void rushFirstShowing(const rt::DrawList& list);
  bool uploadFinished(double budgetMs, bool wait);
  void requestAhead();
  void drawArt(const rt::DrawItem& item, bool settle);
  void drawText(const rt::DrawItem& item);
  TTF_Font* font(bool bold, int px);
  const TextRun* textRun(std::string_view line, int px, uint32_t color, bool bold);
  // Draws `raster` (or, without one, `tex`) as the local rectangle at (lx, ly), `lh` high,
  // which shows outW x outH output pixels.
  void drawQuad(Raster* raster, SDL_Texture* tex, const rt::Affine& xf, double lx, double ly,
                double lh, double outW, double outH, double alpha, bool opaque = false,
                const Part* part = nullptr);
  // The item's whole box in one colour (with the item's alpha), w x h output pixels unturned.
  void fillBox(const rt::DrawItem& item, SDL_Color colour, int w, int h);
  void evict();
  // Some of the item's box lands on the stage (output pixels).
  bool onStage(const rt::DrawItem& item, const SDL_Rect& stage) const;
  // The last item of the list that covers the whole stage with an opaque picture, or 0.
  size_t firstSeen(const rt::DrawList& list, const SDL_Rect& stage);
  StringMap<TextRun>::iterator dropText(StringMap<TextRun>::iterator it);
  void logOnce(const std::string& key, const std::string& line);

  SDL_Renderer* sdl_;
  bool software_ = false;          // SDL's software renderer: art may be mixed here
  SDL_Surface* target_ = nullptr;  // drawInto()
  SDL_Surface* mix_ = nullptr;     // what this frame mixes into (mixTarget())
  SDL_Rect clip_{};                // the stage, which nothing drawn leaves
  std::string assetDir_;
  LogFn log_;
  int outW_ = -1, outH_ = -1;
  host::Letterbox lb_;
  uint64_t frame_ = 0;
  bool approximate_ = false;
  bool resting_ = false;                    // in drawResting
  std::unordered_set<std::string> missed_;  // exact rasters the last draw showed stand-ins for
  size_t offStage_ = 0;                     // what the last draw left out beside the stage
  double frameRasterMs_ = 0;                // rasterising done on this frame so far
  double frameDeadline_ = 0;                // the frame waits no longer for the workers
  bool ttfReady_ = false;
  StringMap<Art> art_;
  StringMap<TextRun> text_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  StringMap<bool> logged_;
  Stats stats_;
  std::vector<rt::ArtNeed> needs_;  // the last ahead(), in stage pixels
  // Rasters named by the last ahead() that fit the budget, by key, with their rank.
  StringMap<size_t> wanted_;
  std::unique_ptr<Ahead> ahead_;
};

}  // namespace render
