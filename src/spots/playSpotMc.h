// A place in a family room where the cat sits or plays for nothing: tapping it moves the
// cat there. Eight instances, one table.
#pragma once

#include "runtime/stage.h"

namespace wh {

class roomMc;

class playSpotMc : public rt::Clip {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"playSpotMc", "1", "catMc"},
      {"playSpotMc", "1", "itemMc"},
  };

  struct Row {
    int room;           // main scene `p`
    const char* name;   // instance name in the room
    int ownFlag;        // itmeN
    const char* sound;  // nullptr: silent
  };
  static const Row* rowFor(int room, std::string_view name);

  // The room's set-up puts the cat here: no sound, the other flags untouched.
  void onSet();

 protected:
  void frameAction(int frame) override;

 private:
  void onTap();
  void onTick();
  void MyuSet();  // the cat leaves
  roomMc& room();

  const Row* row_ = nullptr;
  rt::ParentLink<roomMc> room_;
};

}  // namespace wh
