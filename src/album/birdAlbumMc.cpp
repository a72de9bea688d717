/*
 * Turns a bird's number into its save key, and a page label such as "tori4" back into 4, with 0
 * for other labels.
 */
#include "album/birdAlbumMc.h"

namespace wh {

std::string birdAlbumMc::listKey(int bird) {
  return "ftori" + std::to_string(bird);
}

int birdAlbumMc::birdOfLabel(std::string_view label) {
  return label.size() == 5 && label.starts_with("tori") && label[4] >= '1' && label[4] <= '6'
             ? label[4] - '0'
             : 0;
}

}  // namespace wh
