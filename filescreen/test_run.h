#ifndef PF_FILESCREEN_TEST_RUN_H_
#define PF_FILESCREEN_TEST_RUN_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/dos_interrupts.h"
#include "platform/headless_backend.h"
#include "tests/test_util.h"

namespace pf::filescreen {

// For tests: a screen image of '.' in white on blue in every cell, so that
// a test can tell the cells the program wrote from the image's.
std::string dottedScreenImage();

// Runs filescreen on `machine` with `dos` until it ends; returns how it
// ended.
platform::ProgramEnded runFileScreenToEnd(platform::Machine& machine,
                                          platform::InterruptService& dos);

// Records each text row 25 shows while the program waits for a key, once
// for each change.
class MessageLog {
 public:
  explicit MessageLog(testing::TestMachine& machine);
  const std::vector<std::string>& texts() const { return texts_; }
  // Runs after each recording: lets a test change the world while the
  // program waits.
  std::function<void()> then;
  // Whether some recorded text contains `part`.
  bool saw(const std::string& part) const;
  // Every text, one a line, for failure output.
  std::string all() const;

 private:
  std::vector<std::string> texts_;
};

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_TEST_RUN_H_
