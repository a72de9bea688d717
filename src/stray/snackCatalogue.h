// The 22 snack kinds and the two stock lists in the store.
//
// Records are addressed by fixed position: normal kind k is position k-1 of `itemList`, rare
// kind k position k-1 of `itemRlist`. Every change of a count reads the list afresh, changes
// one count and writes the list back at once, so no change made elsewhere in between is lost.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/save_store.h"

namespace wh {

// A stock list: one record per kind, the kind's entry clip class name and the number held.
using SnackEntry = rt::NamedCount;
using SnackList = rt::NamedCountList;

struct SnackKind {
  const char* entry;  // entry clip class name: "n1Mc" … "n12Mc", "r1Mc" … "r10Mc"
  bool rare;
  int position;                 // in its list
  int number;                   // 1..22: normal k is k, rare k is 12 + k
  std::array<int, 4> visitors;  // stray-cat kind for draw 1..4; 0 where the row has none
  int wait;                     // seconds until the cat is due
  // How many different visitors: 4 (normal), 2 or 1 (rare).
  int visitorCount() const { return visitors[3] ? 4 : visitors[1] ? 2 : 1; }
};

// The catalogue row of an entry class name, or none.
const SnackKind* snackByEntry(std::string_view entry);
// The row of a snack number 1..22, or none.
const SnackKind* snackByNumber(int number);

inline constexpr int kNormalKinds = 12;
inline constexpr int kRareKinds = 10;
inline constexpr int kNewGameRareRecords = 15;

// The key and the number of records a list must hold for its readers.
inline const char* listKey(bool rare) {
  return rare ? "itemRlist" : "itemList";
}

// Raises (delta > 0) or lowers the count at `position` of a list by `delta`, never below 0;
// the caller writes the store. A stored list too short for the position (a damaged or
// foreign save) is first filled up with the records a new game names, count 0; records
// behind them are kept as they are.
void changeSnackCount(rt::SaveStore& store, bool rare, int position, int delta);
// The count at `position`, 0 when the list has no such record.
int snackCount(const rt::SaveStore& store, bool rare, int position);

}  // namespace wh
