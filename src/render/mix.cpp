/*
 * Blends, copies and fills rectangles of 32-bit ARGB pixels one row at a time, with vector code
 * where the processor has it. mixOver, mixCopy and mixFill turn away empty sizes, take a row
 * function from paths() once per call and run it over the rows. A wider row function hands its
 * leftover pixels to the next narrower one, so under AVX2 a 15-pixel row goes as 8, 4 and 3.
 * Scalar and vector code share one rounding formula, so a blended colour does not depend on the
 * path taken.
 */
#include "render/mix.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WH_MIX_X86 1
#endif

namespace render {

namespace {

// The top byte of a pixel. Blends and fills OR it into what they write, so their result is opaque;
// copies keep the source's own alpha byte.
constexpr uint32_t kAlpha = 0xFF000000u;

// x / 255 to the nearest, for x up to 255 * 255.
inline uint32_t div255(uint32_t x) {
  // Adding 128 makes the shifts round instead of truncate: 127 gives 0, 128 gives 1, and 65025
  // gives exactly 255.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// One row: n source pixels over n destination pixels, the source's alpha times `mod`.
using OverRow = void (*)(uint32_t* d, const uint32_t* s, int n, uint32_t mod);
// One row: a colour premultiplied per channel (c * a, as 16-bit lanes) over n pixels;
// `keep` is 255 - a.
using FillRow = void (*)(uint32_t* d, int n, const uint16_t premul[4], uint32_t keep);
// One row of n pixels copied.
using CopyRow = void (*)(uint32_t* d, const uint32_t* s, int n);

// The rows must not overlap, as memcpy requires. n may be 0, which is what the vector copies pass
// when no pixels are left over.
void copyScalar(uint32_t* d, const uint32_t* s, int n) {
  std::memcpy(d, s, static_cast<size_t>(n) * 4);
}

// The source colour is straight, not premultiplied, and the destination's alpha is never read.
// With alpha 128 and mod 255, a channel of 200 over 100 gives (200 * 128 + 100 * 127) / 255, so
// 150.
void overScalar(uint32_t* d, const uint32_t* s, int n, uint32_t mod) {
  for (int i = 0; i < n; ++i) {
    uint32_t v = s[i];
    uint32_t a = div255((v >> 24) * mod);
    if (a == 0) continue;
    // Reached only when the pixel's alpha and mod are both 255, since 255 * 254 already comes out
    // as 254.
    if (a == 255) {
      d[i] = v | kAlpha;
      continue;
    }
    uint32_t o = d[i], keep = 255 - a;
    uint32_t r = div255(((v >> 16) & 0xFF) * a + ((o >> 16) & 0xFF) * keep);
    uint32_t g = div255(((v >> 8) & 0xFF) * a + ((o >> 8) & 0xFF) * keep);
    uint32_t b = div255((v & 0xFF) * a + (o & 0xFF) * keep);
    d[i] = kAlpha | (r << 16) | (g << 8) | b;
  }
}

// There is no shortcut for an opaque colour: keep is then 0, and c * 255 divides back to exactly
// c.
void fillScalar(uint32_t* d, int n, const uint16_t premul[4], uint32_t keep) {
  for (int i = 0; i < n; ++i) {
    uint32_t o = d[i];
    uint32_t b = div255(premul[0] + (o & 0xFF) * keep);
    uint32_t g = div255(premul[1] + ((o >> 8) & 0xFF) * keep);
    uint32_t r = div255(premul[2] + ((o >> 16) & 0xFF) * keep);
    d[i] = kAlpha | (r << 16) | (g << 8) | b;
  }
}

#ifdef WH_MIX_X86

// Two pixels as eight 16-bit lanes (b g r a b g r a): x / 255 to the nearest in each lane.
inline __m128i div255x8(__m128i x) {
  // No lane overflows: 65025 + 128 is 65153, and adding its high byte, 254, gives 65407. The
  // shifts must be logical, because lanes this large would be negative as signed numbers.
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// s over d for two pixels in 16-bit lanes, the source's alpha times mod.
inline __m128i over2(__m128i s, __m128i d, __m128i mod) {
  // Copies lane 3 of each pixel, its alpha, over all four of its lanes.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  a = div255x8(_mm_mullo_epi16(a, mod));
  __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
  // a + keep is 255, so the sum stays within 255 * 255 and the low halves that mullo keeps are the
  // whole products.
  return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, keep)));
}

void overSse2(uint32_t* d, const uint32_t* s, int n, uint32_t mod) {
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
  const __m128i m = _mm_set1_epi16(static_cast<short>(mod));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i av = _mm_and_si128(sv, alpha);
    // Skips four pixels only when all are transparent. In a mixed block a transparent pixel has
    // keep 255, and d * 255 / 255 returns its destination colour unchanged.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(av, zero)) == 0xFFFF) continue;
    // The plain store needs mod 255 as well, because any smaller mod makes even opaque pixels
    // translucent.
    if (mod == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(av, alpha)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
      continue;
    }
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i lo = over2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), m);
    __m128i hi = over2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), m);
    // The lanes are at most 255, so the pack clamps nothing. The OR then overrides whatever the
    // blend left in the alpha lanes.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_or_si128(_mm_packus_epi16(lo, hi), alpha));
  }
  overScalar(d + i, s + i, n - i, mod);
}

void fillSse2(uint32_t* d, int n, const uint16_t premul[4], uint32_t keep) {
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
  // Products above 32767 turn negative here, 65025 becoming -511, but the bits are the same and
  // the 16-bit adds and logical shifts below treat them as unsigned.
  const short b = static_cast<short>(premul[0]), g = static_cast<short>(premul[1]),
              r = static_cast<short>(premul[2]);
  // Lanes follow the pixel's byte order in memory, blue first. Alpha can stay 0 because it is ORed
  // in after packing.
  const __m128i c = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
  const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i lo = div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), k), c));
    __m128i hi = div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), k), c));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_or_si128(_mm_packus_epi16(lo, hi), alpha));
  }
  fillScalar(d + i, n - i, premul, keep);
}

// memcpy copies rows this long with `rep movsb`, which on some processors runs several times
// slower when the destination lies a few bytes past the source modulo a page — as a cairo
// raster (16 bytes into its mapping) and SDL's surface (32) do: 3 ms for a full 1080x1920
// copy instead of 0.3. Plain vector moves don't care.
void copySse2(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
  // At most three pixels, 12 bytes, are left for memcpy here.
  copyScalar(d + i, s + i, n - i);
}

// Enables AVX2 for one function at a time, so the build needs no flag for it. Functions marked
// this way may run only after fastest() has found AVX2, and the helpers they inline need the mark
// too.
#define WH_AVX2 __attribute__((target("avx2")))

WH_AVX2 inline __m256i div255x16(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

WH_AVX2 inline __m256i over4(__m256i s, __m256i d, __m256i mod) {
  // Each pixel's alpha (16-bit lanes 3 and 7 of each half) into its four lanes.
  const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6,
                                          7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  __m256i a = div255x16(_mm256_mullo_epi16(_mm256_shuffle_epi8(s, spread), mod));
  __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, keep)));
}

WH_AVX2 void overAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t mod) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kAlpha));
  const __m256i m = _mm256_set1_epi16(static_cast<short>(mod));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    __m256i av = _mm256_and_si256(sv, alpha);
    if (_mm256_testz_si256(av, av)) continue;
    // All 32 mask bits set reads as -1 in the int that movemask returns.
    if (mod == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(av, alpha)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
      continue;
    }
    __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    // Unpacking works within each 128-bit half, so lo holds pixels 0, 1, 4, 5 and hi holds 2, 3,
    // 6, 7. The pack below also works by halves, which puts them back in order.
    __m256i lo = over4(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), m);
    __m256i hi = over4(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), m);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                        _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha));
  }
  overSse2(d + i, s + i, n - i, mod);
}

WH_AVX2 void copyAvx2(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
  copySse2(d + i, s + i, n - i);
}

WH_AVX2 void fillAvx2(uint32_t* d, int n, const uint16_t premul[4], uint32_t keep) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kAlpha));
  const short b = static_cast<short>(premul[0]), g = static_cast<short>(premul[1]),
              r = static_cast<short>(premul[2]);
  const __m256i c = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
  const __m256i k = _mm256_set1_epi16(static_cast<short>(keep));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    __m256i lo =
        div255x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), k), c));
    __m256i hi =
        div255x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), k), c));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                        _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha));
  }
  fillSse2(d + i, n - i, premul, keep);
}

#endif  // WH_MIX_X86

// One matching set of row functions, and the name mixPath() reports for it.
struct Paths {
  OverRow over;
  FillRow fill;
  CopyRow copy;
  const char* name;
};

Paths fastest() {
#ifdef WH_MIX_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return {overAvx2, fillAvx2, copyAvx2, "avx2"};
  // SSE2 is not tested for at run time: its functions carry no target mark, so the build itself
  // must already allow it.
  return {overSse2, fillSse2, copySse2, "sse2"};
#else
  return {overScalar, fillScalar, copyScalar, "scalar"};
#endif
}

// Relaxed order is enough, as the flag only chooses between two constant tables and publishes no
// other data.
std::atomic<bool> forceScalar{false};

const Paths& paths() {
  // Processor detection runs once, on the first call, even if scalar is being forced then; the
  // language makes this initialisation thread-safe.
  static const Paths best = fastest();
  static const Paths scalar{overScalar, fillScalar, copyScalar, "scalar"};
  return forceScalar.load(std::memory_order_relaxed) ? scalar : best;
}

}  // namespace

// `alpha` scales every source pixel's own alpha, and 0 draws nothing. `flip` reverses only the
// order in which source rows are read: with h = 3, destination row 0 takes source row 2.
void mixOver(const Rows& dst, const Rows& src, int w, int h, uint8_t alpha, bool flip) {
  if (w <= 0 || h <= 0 || alpha == 0) return;
  OverRow over = paths().over;
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src.row(flip ? h - 1 - y : y);
    over(dst.row(y), s, w, alpha);
  }
}

void mixCopy(const Rows& dst, const Rows& src, int w, int h, bool flip) {
  if (w <= 0 || h <= 0) return;
  CopyRow copy = paths().copy;
  for (int y = 0; y < h; ++y) copy(dst.row(y), src.row(flip ? h - 1 - y : y), w);
}

// The colour is straight ARGB and is multiplied by its alpha once for the whole rectangle. For
// 0x80FF0000, a is 128, red becomes 255 * 128 = 32640 and keep is 127, so over black red comes out
// as 128.
void mixFill(const Rows& dst, int w, int h, uint32_t argb) {
  uint32_t a = argb >> 24;
  if (w <= 0 || h <= 0 || a == 0) return;
  const uint16_t premul[4] = {static_cast<uint16_t>((argb & 0xFF) * a),
                              static_cast<uint16_t>(((argb >> 8) & 0xFF) * a),
                              static_cast<uint16_t>(((argb >> 16) & 0xFF) * a), 0};
  FillRow fill = paths().fill;
  for (int y = 0; y < h; ++y) fill(dst.row(y), w, premul, 255 - a);
}

// Follows mixForceScalar(), so it says "scalar" while that is on, whatever the processor offers.
const char* mixPath() {
  return paths().name;
}

// Takes effect from the next mix call; one already under way keeps the row function it fetched.
void mixForceScalar(bool on) {
  forceScalar.store(on, std::memory_order_relaxed);
}

}  // namespace render
