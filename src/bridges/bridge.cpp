/*
 * Joins a bridge to its native extension: invoke() sends a call and logs it with the answer, and
 * status reports pass through the listeners to the subclass's onStatus().
 */
#include "bridges/bridge.h"

namespace wh {

Bridge::Bridge(rt::Stage& stage, const char* bridgeName, const char* extensionId)
    : stage_(stage), name_(bridgeName), ext_(stage, extensionId) {
  ext_.onStatus([this](const std::string& code, const std::string& level) {
    // Loops over a copy, so a listener may add another during the report; the new one hears the
    // next report.
    for (const auto& l : std::vector<StatusListener>(listeners_)) l(code, level);
    onStatus(code, level);
  });
}

std::string Bridge::invoke(const std::string& function, const std::vector<std::string>& args,
                           const std::vector<std::string>& shownArgs) {
  std::optional<std::string> answer = ext_.call(function, args);
  // The caller can't tell a missing answer from the text "null".
  std::string result = answer ? *answer : "null";
  std::string line = std::string(name_) + ": " + ext_.id() + "." + function + "(";
  const auto& shown = shownArgs.empty() ? args : shownArgs;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (i) line += ", ";
    line += "\"" + shown[i] + "\"";
  }
  line += ") -> " + result;
  stage_.services().log.debug(line);
  return result;
}

void Bridge::logLevel(const std::string& code, const std::string& level) {
  stage_.services().log.debug(std::string(name_) + ": " + code + " " + level);
}

}  // namespace wh
