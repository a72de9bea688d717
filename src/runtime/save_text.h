// The save as one portable text: what a player exports from one shell and imports into
// another (the desktop, the browser), so a house can move between them.
//
//   Whisker House save 1
//   coin integer 100
//   ft boolean true
//   itemList snack-list [["n1Mc",0],["n2Mc",3]]
//   ...
//   end 42
//
// The first line names the format and its version. Then one line per key, in key order: the
// key, its kind and its value in the store's own value text (value.h). The end line counts
// the keys, so a file cut short at a line break is told from a whole one. Reading checks
// everything before it hands anything over: a text is taken whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/save_store.h"

namespace rt {

inline constexpr int kSaveTextVersion = 1;
inline constexpr const char* kSaveTextTitle = "Whisker House save";
// A whole house is a few kilobytes; a file far larger is something else picked by mistake,
// and a reader need take no more than one byte past this to know.
inline constexpr size_t kMaxSaveTextBytes = 1 << 20;

// Letters, digits and '_', starting with a letter, at most 64 characters: every key the game
// writes. Nothing else can stand on a line unquoted.
bool isPlainKeyName(std::string_view key);

struct SaveText {
  std::string text;   // the save's text, when error is empty
  std::string error;  // why the values cannot be written as a save
};
// Every set key of `values`; unset ones are no keys at all.
SaveText formatSaveText(const ValueMap& values);

struct SaveTextValues {
  std::optional<ValueMap> values;  // every key of the text, when it reads back whole
  std::string error;               // a sentence for the player, when it does not
};
SaveTextValues parseSaveText(std::string_view text);

}  // namespace rt
