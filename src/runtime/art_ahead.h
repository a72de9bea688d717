// The art a stage may show soon, so a shell can have it ready before it shows.
//
// From every clip on the stage: the art its current frames show (distance 0), the art of its
// other frames and of everything those frames would place, transitively (distance 1 for a
// move of one clip to another frame, 2 for a move within what that move placed, and so on).
// Each piece comes with the size it is drawn at in stage pixels (its box times the world
// scale it would have), which is what a shell rasterises.
//
// A placed class is counted as it arrives: its frame 1 at the distance of the move that
// places it, its other frames one further. Children a class makes in code from a class name
// are counted once they are on the stage. Plain C++ over the stage's public side: it draws
// and loads nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/draw_list.h"

namespace rt {

class Stage;
class Clip;

struct ArtNeed {
  std::string art;      // the SVG id, as the draw list names it
  double w = 0, h = 0;  // stage pixels: box times world scale
  int distance = 0;     // 0: shown now; n: n frame moves away
};

// What `stage` may show within `reach` frame moves, nearest first; within one distance the
// moves of deeper clips (a button, a window) before those of the screens above them, and a
// clip's frames after its current one before those behind it. Each art id and size once.
std::vector<ArtNeed> artAhead(const Stage& stage, int reach = 2);

// Follows a stage and says when what it may show next has changed, so the walk over every
// reachable class runs only when a clip came, went or moved to another frame.
class ArtAhead {
 public:
  explicit ArtAhead(int reach = 2) : reach_(reach) {}
  // True when the needs changed since the last call (the first call always is).
  bool update(const Stage& stage);
  const std::vector<ArtNeed>& needs() const { return needs_; }

 private:
  int reach_;
  uint64_t shape_ = 0;
  bool looked_ = false;
  std::vector<ArtNeed> needs_;
};

}  // namespace rt
