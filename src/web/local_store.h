// The save in the browser: every value in one text under the application id, in the page's
// local storage.
//
// Local storage rather than IndexedDB: its writes are synchronous, so a flush is over when
// write() returns and one setItem of the whole text either happened or did not — a tab closed
// mid-flush cannot leave half of it. IndexedDB commits later, on its own, after the page may
// be gone. The save is a few kilobytes, far inside local storage's quota.
//
// The text: a first line naming the format, then one line per key, `"key"<TAB>value`, both in
// the value text form (which escapes tabs and line breaks). A text that does not start with
// the format line is not a save of ours: it is kept aside under "<id>.broken-<ms>" and a fresh
// save begins. A line that does not read back is skipped, and the text as it was is kept aside
// the same way before anything is written over it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/save_store.h"

namespace web {

// The storage area the text lives in (the page's localStorage; a map in tests).
class TextArea {
 public:
  virtual ~TextArea() = default;
  virtual std::optional<std::string> get(const std::string& key) = 0;
  // False when the area refused (its quota is full, storage is switched off).
  virtual bool set(const std::string& key, const std::string& text) = 0;
};

class LocalStore : public rt::StoreBackend {
 public:
  using Log = std::function<void(const std::string&)>;
  using Now = std::function<double()>;  // ms since the epoch, names the kept-aside copies

  static constexpr const char* kFormatLine = "whiskerhouse save 1";

  LocalStore(TextArea& area, std::string key, Log log, Now now);

  rt::ValueMap load() override;
  bool write(const rt::ValueMap& changes) override;

  // The key the last unreadable text was kept under, empty when none was.
  const std::string& keptAside() const { return keptAside_; }

  // A house brought in from a save file: the save then holds exactly `values`. The text the
  // save holds now is kept first under "<id>.before-import-<ms>" (returned; empty when there
  // was no save); when that or the write is refused, nothing has changed and `error` says so.
  std::string replaceAll(const rt::ValueMap& values, std::string& error);

  static std::string encode(const rt::ValueMap& values);
  // Reads `text`; false when it is not a save of ours. `skipped` counts lines that did not
  // read back.
  static bool decode(const std::string& text, rt::ValueMap& out, int& skipped);

 private:
  void keepAside(const std::string& text, const std::string& why);
  // Stores `text` under "<id>.<what>-<ms>", beside any copy kept before; the key, or empty
  // when the area refused.
  std::string keepCopy(const std::string& text, const std::string& what);

  TextArea& area_;
  std::string key_;
  Log log_;
  Now now_;
  rt::ValueMap values_;  // what the area holds now
  bool loaded_ = false;
  bool broken_ = false;  // unreadable and not kept aside: left alone
  std::string keptAside_;
};

}  // namespace web
