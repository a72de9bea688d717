// The daughter's, the father's and the mother's rooms: each puts its cat on a random play
// spot and lets its family member decide whether to be home.
#pragma once

#include "house/roomMc.h"

namespace wh {

class familyRoomMc : public roomMc {
 public:
  void SetUp() override;

 protected:
  // The room's play spots (cat1..catN) and its member's instance name.
  virtual int playSpots() const = 0;
  virtual const char* memberName() const = 0;
};

class musumeRoomMc : public familyRoomMc {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"musumeRoomMc", "1", "bg"},   {"musumeRoomMc", "1", "cat1"}, {"musumeRoomMc", "1", "cat2"},
      {"musumeRoomMc", "1", "cat3"}, {"musumeRoomMc", "1", "musu"}, {"musumeRoomMc", "1", "wtMc"},
  };

  int number() const override { return 2; }
  int flagCount() const override { return 8; }

 protected:
  void build() override;
  int playSpots() const override { return 3; }
  const char* memberName() const override { return "musu"; }
};

class papaRoomMc : public familyRoomMc {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"papaRoomMc", "1", "cat1"}, {"papaRoomMc", "1", "cat2"}, {"papaRoomMc", "1", "papa"},
      {"papaRoomMc", "1", "tk"},   {"papaRoomMc", "1", "wtMc"},
  };

  void SetUp() override;
  int number() const override { return 3; }
  int flagCount() const override { return 6; }
  // The wall clock's frame for a time of day: 1 up to 10, then one frame per 10 units.
  static int clockFrame(int minit);
  // The window's view by day: 1 day, 3 dawn, 4 dusk (2 is the night).
  static int viewFrame(int minit);

 protected:
  void build() override;
  int playSpots() const override { return 2; }
  const char* memberName() const override { return "papa"; }

 private:
  int minit_ = 0;  // as read when the room was built; the clock shows that, also after swipes
};

class mamaRoomMc : public familyRoomMc {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"mamaRoomMc", "1", "cat1"}, {"mamaRoomMc", "1", "cat2"},  {"mamaRoomMc", "1", "cat3"},
      {"mamaRoomMc", "1", "gtMc"}, {"mamaRoomMc", "1", "gtWin"}, {"mamaRoomMc", "1", "mama"},
      {"mamaRoomMc", "1", "wtMc"},
  };

  int number() const override { return 4; }
  int flagCount() const override { return 7; }

 protected:
  void build() override;
  int playSpots() const override { return 3; }
  const char* memberName() const override { return "mama"; }

 private:
  void machineTap();
};

}  // namespace wh
