// The save in the browser: every value in one text under the application id, in the page's
// local storage.
//
// Local storage rather than IndexedDB: its writes are synchronous, so a flush is over when
// write() returns and one setItem of the whole text either happened or did not — a tab closed
// mid-flush cannot leave half of it. IndexedDB commits later, on its own, after the page may
// be gone. The save is a few kilobytes, far inside local storage's quota.
//
// The text: a first line naming the format, then `written N` (how many times the save has been
// written: what tells the newer of two copies; a text without it is of an earlier build and
// counts as written never), then one line per key, `"key"<TAB>value`, both in the value text
// form (which escapes tabs and line breaks). A text that does not start with the format line
// is not a save of ours: it is kept aside under "<id>.broken-<ms>" and a fresh save begins. A
// line that does not read back is skipped, and the text as it was is kept aside the same way
// before anything is written over it; the values that do read back play on.
//
// Local storage can go while the rest of the page's data stays (a browser clearing it, a
// private mode's end): a second copy of the text lives in IndexedDB (TextCopy), written after
// every write here and read before the game starts. The start takes the newer readable one.
#pragma once

#include <cstdint>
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

// The save's second copy (the page's IndexedDB; a map in tests). Its writes land later, on
// their own, and may fail: the copy is only ever as new as the last one that landed.
class TextCopy {
 public:
  virtual ~TextCopy() = default;
  // What the copy held when the page started.
  virtual std::optional<std::string> text() = 0;
  virtual void write(const std::string& text) = 0;
};

class LocalStore : public rt::StoreBackend {
 public:
  using Log = std::function<void(const std::string&)>;
  using Now = std::function<double()>;  // ms since the epoch, names the kept-aside copies

  static constexpr const char* kFormatLine = "whiskerhouse save 1";

  LocalStore(TextArea& area, std::string key, Log log, Now now);

  // Keeps a second copy in `copy` from the next load on.
  void keepSecondCopy(TextCopy& copy) { copy_ = &copy; }
  // Told the values after every write that reached the area.
  void onWritten(std::function<void(const rt::ValueMap&)> written) {
    written_ = std::move(written);
  }

  rt::ValueMap load() override;
  bool write(const rt::ValueMap& changes) override;

  // The key the last unreadable text was kept under, empty when none was.
  const std::string& keptAside() const { return keptAside_; }

  // A house brought in from a save file: the save then holds exactly `values`. The text the
  // save holds now is kept first under "<id>.before-import-<ms>" (returned; empty when there
  // was no save); when that or the write is refused, nothing has changed and `error` says so.
  std::string replaceAll(const rt::ValueMap& values, std::string& error);

  // How many times the save has been written, as its text says.
  uint64_t written() const { return written_count_; }

  static std::string encode(const rt::ValueMap& values, uint64_t written = 0);
  // Reads `text`; false when it is not a save of ours. `skipped` counts lines that did not
  // read back; `written` is the text's count (0 when it has none).
  static bool decode(const std::string& text, rt::ValueMap& out, int& skipped,
                     uint64_t* written = nullptr);

 private:
  // Logs why and, when it was kept, what `then` happens. False when the area refused it.
  bool keepAside(const std::string& text, const std::string& why, const std::string& then);
  // Stores `text` under "<id>.<what>-<ms>", beside any copy kept before; the key, or empty
  // when the area refused.
  std::string keepCopy(const std::string& text, const std::string& what);
  // The text of `values` under the key, one write more, and the same in the second copy.
  bool store(rt::ValueMap values);
  // Which of the area's text and the copy's the start takes; the other is kept as it must be.
  std::optional<std::string> chooseText();

  TextArea& area_;
  std::string key_;
  Log log_;
  Now now_;
  rt::ValueMap values_;  // what the area holds now
  bool loaded_ = false;
  bool broken_ = false;  // unreadable and not kept aside: left alone
  std::string keptAside_;
  uint64_t written_count_ = 0;
  TextCopy* copy_ = nullptr;
  std::function<void(const rt::ValueMap&)> written_;
};

}  // namespace web
