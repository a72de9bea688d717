// A small house holding every kind of save value, for tests that move a save from one form
// to another and back.
#pragma once

#include <cstdint>
#include <limits>

#include "runtime/save_store.h"

namespace testing_support {

inline rt::ValueMap houseOfEveryKind() {
  using rt::Value;
  return {{"coin", Value(4321)},
          {"fcat30", Value(std::numeric_limits<int32_t>::min())},
          {"startTime", Value(1767225600000.0)},
          {"ft", Value(true)},
          {"gift2Flag", Value(false)},
          {"itemList", Value(rt::NamedCountList{{"n1Mc", 2}, {"n2Mc", 0}})},
          {"ftori1", Value(rt::IntList{1, 4, 0})},
          {"ftori2", Value(rt::IntList{})}};
}

}  // namespace testing_support
