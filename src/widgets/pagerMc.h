// A strip of pages side by side, 720 px apart, turned by arrow buttons and swipes with the
// house's easing (the cat album's four pages, a story list's two).
#pragma once

#include "runtime/stage.h"

namespace wh {

class pagerMc : public rt::Clip {
 public:
  static constexpr double kWidth = 720;
  static constexpr double kCalm = 1.8;

  int p = 1;
  int pMax = 1;
  std::optional<rt::Value> property(std::string_view name) const override;

 protected:
  // The pages are the children named `pagePrefix`1 … `pagePrefix`pMax; `nav` shows frame p.
  void startPager(int pages, std::string pagePrefix, rt::Clip& nav);
  void stopPager();
  // After the pages moved to `x` (page 1's x): for what travels with them.
  virtual void placed(double) {}
  void next();
  void previous();

 private:
  void onTick();
  void onSwipe(rt::Event& e);
  void rightTap() { next(); }
  void leftTap() { previous(); }
  void place(double x);

  std::string prefix_;
  rt::Clip* nav_ = nullptr;
  bool easing_ = false;
};

}  // namespace wh
