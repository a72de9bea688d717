// A stray-cat slot at one of the garden's four snack places (`nora1Mc` … `nora4Mc`): it
// shows the snack that is out, waits on the wall clock until the drawn cat is due, asks the
// garden to let it in, and on a tap plays the cat's reaction and empties the place.
#pragma once

#include "runtime/stage.h"

namespace wh {

class gardenRoom;

class strayCatSlotMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"strayCatSlotMc", "1", "catMc"},   {"strayCatSlotMc", "1", "oyatuMc"},
      {"strayCatSlotMc", "1", "shineMc"}, {"strayCatSlotMc", "1", "newMc"},
      {"strayCatSlotMc", "1", "payMc"},
  };
  // The kinds of the cat album's rare rows, which rare snacks bring.
  static constexpr int kFirstRareKind = 16, kLastKind = 30;

  // Re-reads the place's keys and shows its state.
  void SetUp();
  // The garden lets this slot's due cat in.
  void catAdd();
  // 1..4, from the instance name.
  int slot() const;

  bool waiting = false;  // a snack is out and its cat has not come yet
  bool catOut = false;   // a cat came and has not been tapped away
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  void frameAction(int frame) override;

 private:
  void onTick();
  void onTap();
  std::string key(const char* prefix, const char* suffix = "") const;
  rt::Clip* reaction();
  void reactionOff();
  gardenRoom& garden();

  // The place's keys, made once: countN, noraN, itemNSet and noraNtime for N the slot.
  struct Keys {
    rt::SaveStore::Key wait, kind, snack, start;
  } keys_;
  rt::ParentLink<gardenRoom> garden_;
  rt::Label off_{"off"}, on_{"on"};
  rt::ChildLink catMc_{"catMc"}, cat_{"cat"}, oyatuMc_{"oyatuMc"}, shineMc_{"shineMc"},
      newMc_{"newMc"};
  int wait_ = 0, kind_ = 0, snack_ = 0;
  int64_t start_ = 0, elapsed_ = 0;
};

}  // namespace wh
