/*
 * Holds the fixed table of snack kinds and changes or reads the stock counts kept in the store.
 * Kinds are found by entry name or by number, counts by list and position.
 */
#include "stray/snackCatalogue.h"

#include <cstdint>

namespace wh {
namespace {

// Rows must stay in number order, since `snackByNumber` uses number - 1 as the index: 13 gives row
// 12, r1Mc. A visitor of 0 ends the row early, and `visitorCount` relies on that.
constexpr SnackKind kKinds[] = {
    {"n1Mc", false, 0, 1, {4, 6, 13, 1}, 3600},    {"n2Mc", false, 1, 2, {8, 9, 10, 3}, 3600},
    {"n3Mc", false, 2, 3, {3, 8, 9, 12}, 3600},    {"n4Mc", false, 3, 4, {1, 4, 6, 14}, 3600},
    {"n5Mc", false, 4, 5, {14, 1, 4, 13}, 3600},   {"n6Mc", false, 5, 6, {12, 8, 3, 10}, 3600},
    {"n7Mc", false, 6, 7, {5, 7, 11, 2}, 3600},    {"n8Mc", false, 7, 8, {2, 5, 7, 15}, 3600},
    {"n9Mc", false, 8, 9, {13, 14, 1, 6}, 3600},   {"n10Mc", false, 9, 10, {10, 12, 3, 9}, 3600},
    {"n11Mc", false, 10, 11, {7, 5, 11, 2}, 3600}, {"n12Mc", false, 11, 12, {15, 2, 5, 11}, 3600},
    {"r1Mc", true, 0, 13, {29, 16, 0, 0}, 7200},   {"r2Mc", true, 1, 14, {26, 17, 0, 0}, 7200},
    {"r3Mc", true, 2, 15, {30, 18, 0, 0}, 7200},   {"r4Mc", true, 3, 16, {19, 0, 0, 0}, 7200},
    {"r5Mc", true, 4, 17, {28, 20, 0, 0}, 7200},   {"r6Mc", true, 5, 18, {21, 0, 0, 0}, 7200},
    {"r7Mc", true, 6, 19, {22, 0, 0, 0}, 7200},    {"r8Mc", true, 7, 20, {23, 0, 0, 0}, 7200},
    {"r9Mc", true, 8, 21, {24, 0, 0, 0}, 7200},    {"r10Mc", true, 9, 22, {27, 25, 0, 0}, 7200},
};

}  // namespace

const SnackKind* snackByEntry(std::string_view entry) {
  for (const SnackKind& k : kKinds)
    if (entry == k.entry) return &k;
  return nullptr;
}

const SnackKind* snackByNumber(int number) {
  return number >= 1 && number <= 22 ? &kKinds[number - 1] : nullptr;
}

// `position` must be 0 or more.
void changeSnackCount(rt::SaveStore& store, bool rare, int position, int delta) {
  const char* key = listKey(rare);
  SnackList list = store.getNamedCountList(key).value_or(SnackList{});
  // Fills a short list up to the position: with one normal record and position 3, it adds n2Mc,
  // n3Mc and n4Mc, each at 0.
  while (static_cast<int>(list.size()) <= position) {
    int n = static_cast<int>(list.size()) + 1;
    list.push_back({(rare ? "r" : "n") + std::to_string(n) + "Mc", 0});
  }
  int32_t& count = list[static_cast<size_t>(position)].count;
  // Summed in 64 bits so that the result can be held between 0 and INT32_MAX without overflowing:
  // 0 - 1 stays 0.
  int64_t next = int64_t(count) + delta;
  count = static_cast<int32_t>(next < 0 ? 0 : next > INT32_MAX ? INT32_MAX : next);
  store.set(key, std::move(list));
}

int snackCount(const rt::SaveStore& store, bool rare, int position) {
  auto list = store.getNamedCountList(listKey(rare));
  if (!list || position < 0 || position >= static_cast<int>(list->size())) return 0;
  return (*list)[static_cast<size_t>(position)].count;
}

}  // namespace wh
