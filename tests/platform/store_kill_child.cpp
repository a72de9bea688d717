// Flushes forever for the kill test: each flush sets k0..k9 to n and "list" to 1..n, so a
// store that holds whole flushes only always agrees with itself. Prints nothing.
#include <string>

#include "platform/sqlite_store.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  platform::SqliteBackend backend(argv[1], {});
  rt::SaveStore store("kill-test", backend);
  int32_t n = store.getInt("k0");
  rt::IntList list = store.getIntList("list").value_or(rt::IntList{});
  for (;;) {
    ++n;
    for (int k = 0; k < 10; ++k) store.set("k" + std::to_string(k), rt::Value(n));
    list.push_back(n);
    store.set("list", rt::Value(list));
    store.flush();
  }
}
