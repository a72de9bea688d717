// The one finger: whichever of the mouse and a touch came down first is followed until it is
// lifted; the other source, and a second touch, are not heard meanwhile.
#include "host/finger.h"

#include <gtest/gtest.h>

namespace {

using host::Finger;
using Phase = Finger::Phase;
using rt::EventType;

TEST(Finger, TheFirstSourceDownIsTheFingerUntilItLifts) {
  Finger f;
  EXPECT_EQ(f.mouse(Phase::Move), std::nullopt) << "a mouse moving with no button held";
  EXPECT_EQ(f.touch(Phase::Down, 7), EventType::PointerDown);
  EXPECT_EQ(f.mouse(Phase::Down), std::nullopt) << "the touch repeated as the mouse";
  EXPECT_EQ(f.touch(Phase::Down, 8), std::nullopt) << "a second touch";
  EXPECT_EQ(f.touch(Phase::Move, 8), std::nullopt);
  EXPECT_EQ(f.touch(Phase::Move, 7), EventType::PointerMove);
  EXPECT_EQ(f.touch(Phase::Up, 7), EventType::PointerUp);
  EXPECT_EQ(f.touch(Phase::Up, 7), std::nullopt) << "lifted once";

  EXPECT_EQ(f.mouse(Phase::Down), EventType::PointerDown);
  EXPECT_EQ(f.touch(Phase::Down, 9), std::nullopt) << "the mouse repeated as touch";
  f.forget();  // the window went behind with the button held
  EXPECT_EQ(f.mouse(Phase::Up), std::nullopt);
  EXPECT_EQ(f.touch(Phase::Down, 9), EventType::PointerDown);
}

}  // namespace
