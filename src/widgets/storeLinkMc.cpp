/*
 * Opens a store page on each tap, choosing the address by the manufacturer text, which is asked
 * for anew every time.
 */
#include "widgets/storeLinkMc.h"

#include "build_settings.h"

namespace wh {

std::string storeLinkMc::addressFor(std::string_view manufacturer) {
  // "iOS" may stand anywhere in the text, in exactly this case; "Android", "Web" or an empty text
  // gets the other address.
  return manufacturer.find("iOS") != std::string_view::npos ? settings::kStoreUrlIos
                                                            : settings::kStoreUrlOther;
}

void storeLinkMc::frameAction(int) {
  stop();
  addTap(*this, &storeLinkMc::onTap);  // stays armed: every tap opens the page again
}

void storeLinkMc::onTap() {
  services().web.openUrl(addressFor(services().web.manufacturer()));
}

}  // namespace wh
