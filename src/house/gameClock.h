// The house's own clock: time of day `minit` (0..180, one unit = 12 real seconds) and weekday
// `week` (1..7), advanced from the wall clock only when an update runs.
#pragma once

#include <cstdint>

#include "runtime/save_store.h"

namespace wh {

inline constexpr int kSecondsPerUnit = 12;
inline constexpr int kUnitsPerDay = 180;

// The clock update: adds the whole units elapsed since `nowtime` (the seconds below a whole
// unit are dropped), rolls `minit` over into `week`, stores all three and writes the store.
void clockUpdate(rt::SaveStore& store, int64_t nowS);

// now − then for a time read from the save, kept within 64 bits: a damaged save may hold any
// 64-bit time, and a difference past the range is as good as the range's end.
inline int64_t secondsSince(int64_t now, int64_t then) {
  int64_t d = 0;
  if (!__builtin_sub_overflow(now, then, &d)) return d;
  return then < 0 ? INT64_MAX : INT64_MIN;
}

// True while the rooms with a night picture show it.
inline bool isNight(int minit) {
  return minit >= 120 && minit <= 180;
}

}  // namespace wh
