// The browser tells the game which phone it is on through its user agent.
#include "web/user_agent.h"

#include <gtest/gtest.h>

#include "build_settings.h"
#include "widgets/storeLinkMc.h"

namespace {

// The two Macintosh rows carry the same user agent, so the touch count alone decides between them:
// 5 gives "iOS", 0 gives "Web". An empty user agent with no touch points counts as "Web" too.
TEST(UserAgent, PhonesGetTheirOwnStoreLink) {
  struct Case {
    const char* ua;
    int touchPoints;
    const char* manufacturer;
  } cases[] = {
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148",
       5, "iOS"},
      {"Mozilla/5.0 (iPad; CPU OS 16_6 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148", 5,
       "iOS"},
      // An iPad asking for the desktop site.
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.4", 5,
       "iOS"},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.4", 0,
       "Web"},
      {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/124.0 Mobile", 5,
       "Android"},
      {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/124.0", 0, "Web"},
      {"", 0, "Web"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ua);
    std::string m = web::manufacturerFor(c.ua, c.touchPoints);
    EXPECT_EQ(m, c.manufacturer);
    // Compares two truths, not two addresses: the iOS store address must come back for "iOS" and
    // must not come back for "Android" or "Web", so a link handed to the wrong phone fails as
    // well.
    EXPECT_EQ(wh::storeLinkMc::addressFor(m) == settings::kStoreUrlIos, m == "iOS");
  }
}

}  // namespace
