// Moving a house: the desktop's save written out as a portable save file (runtime/save_text.h)
// and a save file taken in as the whole save, for the desktop's --export and --import and a
// save file dropped on the window.
#pragma once

#include <string>

#include "runtime/save_store.h"
#include "runtime/save_text.h"

namespace platform {

// The save file at `path`, checked whole: its values, or the player's sentence why not.
rt::SaveTextValues readSaveFile(const std::string& path);

// Writes `values` as a save file at `path`: into a new file beside it, renamed over `path`
// once it is whole, so a failed export leaves no half file and no earlier file half written
// over. Never writes over the save in `dataDir`. False with `error` set.
bool writeSaveFile(const std::string& path, const rt::ValueMap& values, const std::string& dataDir,
                   std::string& error);

// The one write that turns a store holding `current` into one holding exactly `values`:
// every key of `values`, and every other key unset.
rt::ValueMap replacement(const rt::ValueMap& current, const rt::ValueMap& values);

// Makes the save in `dataDir`, open in `backend`, hold exactly `values`: backs it up first
// (when there is one), then replaces it in one write. Returns empty, with the backup's path
// in `kept` (empty when there was no save to back up), or the player's sentence why the house
// was not replaced; then the save is as it was.
std::string replaceSave(rt::StoreBackend& backend, const std::string& dataDir,
                        const rt::ValueMap& values, std::string& kept);

// The desktop's --export FILE: the save in `dataDir` to FILE. `message` says what was done
// or why not.
bool exportSave(const std::string& dataDir, const std::string& file, std::string& message);

// The desktop's --import FILE: FILE checked whole, the save in `dataDir` backed up, then
// replaced by it in one transaction. When anything fails the save is as it was.
bool importSave(const std::string& dataDir, const std::string& file, std::string& message);

}  // namespace platform
