#include "house/gameClock.h"

#include <algorithm>
#include <limits>

namespace wh {

namespace {
int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
}  // namespace

void clockUpdate(rt::SaveStore& store, int64_t nowS) {
  int64_t nowtime = store.getInt("nowtime");  // a time: all 64 bits, or 2038 would race it
  int64_t week = store.getInt32("week");
  int64_t minit = store.getInt32("minit");
  int64_t elapsed = 0;
  if (nowtime == 0) {
    store.set("nowtime", nowS);
    store.flush();
  } else {
    elapsed = secondsSince(nowS, nowtime);
  }
  minit += elapsed / kSecondsPerUnit;  // truncates toward zero, also for a clock set back
  // A long absence rolls over many days: count them at once rather than one at a time.
  if (minit > kUnitsPerDay) {
    int64_t days = (minit - 1) / kUnitsPerDay;
    minit -= days * kUnitsPerDay;
    // Day by day, week goes start+1, …, 7, then 1, 2, …: the first wrap comes after
    // 8 - start days (after the first day for a week already past 7).
    int64_t start = week;
    int64_t toWrap = start >= 7 ? 1 : 8 - start;
    if (days < toWrap) {
      week = start + days;
    } else {
      week = 1 + (days - toWrap) % 7;
    }
  }
  store.set("nowtime", nowS);
  store.set("minit", clamp32(minit));
  store.set("week", clamp32(week));
  store.flush();
}

}  // namespace wh
