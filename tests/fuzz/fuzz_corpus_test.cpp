// Every kept fuzz input, and every reproducer of a fault the fuzzers found, through the same
// entries the fuzzers call (entries.h): in the ordinary build and, in build-asan, under the
// sanitizers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/entries.h"

namespace {

using Entry = std::string (*)(const uint8_t*, size_t);

// Replays stored input files through the fuzz entries, one parameterized test per target. The
// target's name selects its folders, inputsOf lists their files, and the test passes each file's
// bytes to the entry, where an empty text means success.
struct Target {
  const char* name;
  Entry entry;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Target& t, std::ostream* os) {
  *os << t.name;
}

const Target kTargets[] = {
    {"value_text", fuzz::valueText}, {"store_rows", fuzz::storeRows},
    {"scene_data", fuzz::sceneData}, {"script", fuzz::script},
    {"save_text", fuzz::saveText},
};

std::vector<std::filesystem::path> inputsOf(const std::string& target) {
  std::vector<std::filesystem::path> files;
  for (const char* kind : {"corpus", "repro"}) {
    std::filesystem::path dir = std::filesystem::path(WH_TEST_DIR) / "fuzz" / kind / target;
    // With an error code, a folder that does not exist yields no entries instead of throwing, so a
    // target may lack one of the two.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.is_regular_file()) files.push_back(e.path());
  }
  // Directory order is unspecified; sorting keeps runs and their failure output in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzCorpus : public testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryKeptInputHoldsItsPromises) {
  const Target& t = GetParam();
  auto files = inputsOf(t.name);
  // Without this, a wrong path or name would leave the loop empty and the test would pass.
  ASSERT_FALSE(files.empty()) << "no inputs kept for " << t.name;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string fault;
    // An exception becomes this file's fault text, so the remaining files still run.
    try {
      fault = t.entry(bytes.data(), bytes.size());
    } catch (const std::exception& e) {
      fault = std::string("threw: ") + e.what();
    }
    EXPECT_EQ(fault, "") << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& i) { return i.param.name; });

}  // namespace
