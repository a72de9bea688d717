// The bird album: the six birds met at the feeder and the stories they told.
#pragma once

#include "runtime/stage.h"

namespace wh {

class birdAlbumMc : public rt::Clip {
 public:
  // The bird of a page label "tori1" … "tori6", or 0.
  static int birdOfLabel(std::string_view label);

 protected:
  void frameAction(int) override { stop(); }
};

class birdAlbumTopMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

// Bird N's entry (`emN`): locked until the bird has visited; a new mark until first opened.
class birdAlbumEntryMc : public rt::Clip {
 public:
  int bird() const;
  void setUp();

 protected:
  void frameAction(int frame) override;

 private:
  void onTap();
  rt::IntList list_;
  int marker_ = -1;  // where the 0 stands in the list; negative when absent
};

class birdStoryListMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void onTap(rt::Event& e);
  int bird();
};

class birdPageBackMc : public rt::Clip {
 protected:
  void frameAction(int frame) override;

 private:
  void backTap();
};

}  // namespace wh
