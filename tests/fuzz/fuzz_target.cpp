// One libFuzzer program per entry of entries.h; WH_FUZZ_ENTRY names the entry.
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = fuzz::WH_FUZZ_ENTRY(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "fault: %s\n", fault.c_str());
    std::abort();  // libFuzzer keeps the input as a crash
  }
  return 0;
}
