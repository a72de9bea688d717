/*
 * When the opening ends at frame 30, this shows the story its holder chose in `stflag` and arms
 * the close button.
 */
#include "birds/birdStoryPopupMc.h"

#include "birds/birdFeederMc.h"
#include "birds/gardenStoryMc.h"
#include "house/gardenRoom.h"

namespace wh {

void birdStoryPopupMc::frameAction(int frame) {
  if (frame != kOpeningEnd) return;
  stop();
  auto& holder = parentAs<gardenStoryMc>();
  child("stMc").gotoAndStop(holder.stflag);
  addTap(child("closeBtn"), &birdStoryPopupMc::closeTap);
}

void birdStoryPopupMc::closeTap() {
  removeTap(child("closeBtn"), &birdStoryPopupMc::closeTap);
  auto& holder = parentAs<gardenStoryMc>();
  // The refresh clears the first bird, which birdVisitMc leaves on the feeder during its story.
  holder.parentAs<gardenRoom>().childAs<birdFeederMc>("bsetBtn").SetUp();
  holder.gotoAndStop(1);
}

}  // namespace wh
