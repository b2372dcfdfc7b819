/*
 * Runs the headless test back end, where typeKeys() fills a queue that readKey() drains.
 * startProgram() and endProgram() throw ProgramEnded instead of leaving, so a test can catch how
 * the program ended.
 */
#include "platform/headless_backend.h"

namespace pf::platform {

void HeadlessBackend::typeKeys(std::initializer_list<std::string> keys) {
  for (const auto& key : keys) keys_.push_back(key);
}

// onWait runs on every call, polls included. An empty queue throws KeysExhausted when waiting, or
// on the kMaxEmptyPolls-th empty poll in a row; until then a poll returns "". Taking a key resets
// the count.
std::string HeadlessBackend::readKey(bool wait) {
  if (onWait) onWait();
  if (keys_.empty()) {
    if (wait || ++emptyPolls_ >= kMaxEmptyPolls) throw KeysExhausted();
    return "";
  }
  emptyPolls_ = 0;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void HeadlessBackend::startProgram(const std::string& name,
                                   std::span<const std::string> lastWords) {
  // A started program is reported as a successor with exit status 0.
  throw ProgramEnded{name, 0, {lastWords.begin(), lastWords.end()}};
}

void HeadlessBackend::endProgram(int exitStatus, std::span<const std::string> lastWords) {
  throw ProgramEnded{"", exitStatus, {lastWords.begin(), lastWords.end()}};
}

}  // namespace pf::platform
