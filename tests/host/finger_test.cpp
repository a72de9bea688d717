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

// A thumb resting on the glass while another finger swipes: the swipe is the finger; the thumb
// is lifted off the stage, never tapping what it rests on.
TEST(Finger, ATouchComingDownWhileTheFingerRestsTakesItOver) {
  struct Case {
    const char* name;
    double movedBy;  // how far the first touch moved before the second came down
    bool takenOver;
  };
  const Case cases[] = {
      {"a thumb at rest", 0, true},
      {"a thumb that shifts a little", Finger::kRestSlop - 1, true},
      {"a finger already dragging", Finger::kRestSlop + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Finger f;
    EXPECT_EQ(f.touch(Phase::Down, 1, 100, 700).type, EventType::PointerDown);
    if (c.movedBy > 0) {
      EXPECT_EQ(f.touch(Phase::Move, 1, 100 + c.movedBy, 700).type, EventType::PointerMove);
    }
    Finger::Heard second = f.touch(Phase::Down, 2, 300, 400);
    EXPECT_EQ(second.handover, c.takenOver);
    if (!c.takenOver) {
      EXPECT_EQ(second.type, std::nullopt);
      EXPECT_EQ(f.touch(Phase::Move, 2, 200, 400).type, std::nullopt);
      EXPECT_EQ(f.touch(Phase::Up, 1, 120, 700).type, EventType::PointerUp);
      continue;
    }
    EXPECT_EQ(second.type, EventType::PointerDown);
    EXPECT_EQ(second.liftX, 100);
    EXPECT_GT(second.liftY, 100000) << "lifted far below any screen, straight down";
    EXPECT_EQ(f.touch(Phase::Move, 2, 150, 405).type, EventType::PointerMove);
    EXPECT_EQ(f.touch(Phase::Move, 1, 101, 700).type, std::nullopt) << "the thumb is no finger";
    EXPECT_EQ(f.touch(Phase::Up, 1, 101, 700).type, std::nullopt);
    EXPECT_EQ(f.touch(Phase::Up, 2, 60, 410).type, EventType::PointerUp);
    // The swiping finger moved: a touch coming down now is a second touch again.
    EXPECT_EQ(f.touch(Phase::Down, 3, 10, 10).type, EventType::PointerDown);
    EXPECT_EQ(f.touch(Phase::Move, 3, 60, 10).type, EventType::PointerMove);
    EXPECT_FALSE(f.touch(Phase::Down, 4, 10, 10).handover);
  }
  Finger mouse;
  EXPECT_EQ(mouse.mouse(Phase::Down), EventType::PointerDown);
  EXPECT_FALSE(mouse.touch(Phase::Down, 5, 0, 0).handover) << "the mouse repeated as touch";
}

}  // namespace
