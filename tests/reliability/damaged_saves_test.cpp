// Every damaged save of the corpus: the game starts on it, plays 2,000 random inputs over
// simulated days without a fault, keeps aside what is no save, and leaves a sound store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <set>

#include "damaged_saves.h"

namespace reliability {
namespace {

const std::vector<DamagedCase>& corpus() {
  static const std::vector<DamagedCase> cases = damagedCases();
  return cases;
}

// fsync costs nothing on a memory file system, and what is tested here is the game.
std::string workBase() {
  return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "";
}

class DamagedSave : public ::testing::TestWithParam<size_t> {};

TEST_P(DamagedSave, TheGameStartsAndPlaysTwoThousandInputs) {
  const DamagedCase& c = corpus()[GetParam()];
  SCOPED_TRACE(c.name);
  CaseResult r = playDamagedCase(c, GetParam() + 1, 2000, workBase());
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.stats.inputs, 2000);
  if (c.expect == DamagedCase::Expect::SetAside) {
    EXPECT_TRUE(r.setAside);
  }
}

std::string caseName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name = std::to_string(info.param) + "_";
  for (char ch : corpus()[info.param].name) {
    if (std::isalnum(static_cast<unsigned char>(ch)))
      name += ch;
    else if (name.back() != '_')
      name += '_';
  }
  while (name.back() == '_') name.pop_back();
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedSave, ::testing::Range<size_t>(0, corpus().size()),
                         caseName);

// The corpus names every key the game reads or writes, with the kind the game writes.
TEST(DamagedSaves, TheKeyTableHasEveryKeyOnce) {
  std::set<std::string> names;
  for (const SaveKey& k : saveKeys()) EXPECT_TRUE(names.insert(k.name).second) << k.name;
  EXPECT_EQ(names.size(), 160u);
}

}  // namespace
}  // namespace reliability
