// The manufacturer text a phone's runtime would give, read from the browser's user agent: the
// game picks its store link by it.
#pragma once

#include <string>
#include <string_view>

namespace web {

// "iOS" on an iPhone, iPad or iPod, "Android" on Android, else "Web". An iPad asking for the
// desktop site calls itself a Macintosh with touch: `touchPoints` tells it from a Mac.
inline std::string manufacturerFor(std::string_view userAgent, int touchPoints) {
  for (std::string_view apple : {"iPhone", "iPad", "iPod"})
    if (userAgent.find(apple) != std::string_view::npos) return "iOS";
  if (userAgent.find("Macintosh") != std::string_view::npos && touchPoints > 1) return "iOS";
  if (userAgent.find("Android") != std::string_view::npos) return "Android";
  return "Web";
}

}  // namespace web
