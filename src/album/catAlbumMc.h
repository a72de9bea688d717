// The cat album: the thirty stray-cat kinds on four pages, with new marks and visit counts.
#pragma once

#include "widgets/pagerMc.h"

namespace wh {

class catAlbumMc : public pagerMc {
 public:
  // Children and labels this code asks for; the start-up scene check holds the data to them.
  static constexpr rt::ChildNeed kChildNeeds[] = {
      {"catAlbumMc", "1", "room1"},   {"catAlbumMc", "1", "room4"}, {"catAlbumMc", "1", "plof1Mc"},
      {"catAlbumMc", "1", "plof4Mc"}, {"catAlbumMc", "1", "ss"},
  };

  // Kind K's page (1..4) and the frame of the page's profile clip that shows it.
  static int pageOf(int kind) { return (kind - 1) / 9 + 1; }
  static int profileFrameOf(int kind) { return kind - 9 * (pageOf(kind) - 1) + 1; }
  void Reset() { stopPager(); }

 protected:
  // Each page's profile travels with its page.
  void placed(double x) override;

 protected:
  void frameAction(int frame) override;
};

}  // namespace wh
