// A family member: home at set hours of the house's clock, away for at least 100 s after each
// visit, and a little fonder of the cat with every one. Three instances, one table.
#pragma once

#include "house/randGetInt.h"
#include "runtime/stage.h"

namespace wh {

class roomMc;

class familyMemberMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"familyMemberMc", "1", "catMc"},
      {"familyMemberMc", "1", "loveMarkMc"},
  };

  static constexpr int kCooldownSeconds = 100;
  static constexpr int kVisitPoints = 10;  // fondness a visit adds, up to the top level
  static constexpr int kTopLevel = 11;

  struct Row {
    const char* name;  // instance name
    int room;          // main scene `p`, and the number in the member's keys (c2love, …)
    const char* notice;
  };
  static const Row* rowFor(std::string_view name);
  // Points needed for the next level from `level` (9999 for any level outside 1..10).
  static int pointsNeeded(int level);
  // Whether a member of `room` is home at this time of day and weekday.
  static bool isHome(int room, int week, int minit);

  void SetUp();  // one evaluation

  bool flag = false;   // shown and waiting for a tap
  bool mflag = false;  // away, the cooldown watch runs
  int maxCount = kCooldownSeconds;

  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void AddSet();  // show
  void emSet();   // hide
  void onTick();
  void onTap();
  roomMc& room();
  std::string key(const char* prefix, const char* suffix) const;
  rt::Clip& cat();

  const Row* row_ = nullptr;
  // The member's keys, made once its row is known: the house clock's, then cNcat, cNlove,
  // cNexp and catNtime for N the member's room.
  struct Keys {
    rt::SaveStore::Key week, minit, look, level, points, lastVisit;
  } keys_;
  rt::ParentLink<roomMc> room_;
  rt::Label off_{"off"}, on_{"on"};
  rt::ChildLink catMc_{"catMc"}, cat_{"cat"};
  RandGetInt looks_;
  int64_t lastVisit_ = 0;  // as read at the last evaluation
  int64_t elapsed_ = 0;
  int look_ = 1;
  int need_ = 9999;
};

}  // namespace wh
