/*
 * Stops on each frame and finds a member's save keys by page label; a label outside the table,
 * such as "top", gives null.
 */
#include "album/storyAlbumMc.h"

#include <algorithm>

namespace wh {
namespace {

constexpr storyAlbumMc::Member kMembers[] = {
    {"mama", "c4love", "ma"}, {"papa", "c3love", "pa"}, {"musume", "c2love", "mu"}};

}  // namespace

const storyAlbumMc::Member* storyAlbumMc::memberFor(std::string_view label) {
  for (const Member& m : kMembers)
    if (label == m.label) return &m;
  return nullptr;
}

void storyAlbumMc::frameAction(int) {
  stop();
}

}  // namespace wh
