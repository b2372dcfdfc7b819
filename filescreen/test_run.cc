/*
 * Test helpers for filescreen: a dotted screen image, a runner that turns the ProgramEnded throw
 * into a return value, and MessageLog. MessageLog hooks the back end's onWait so that row 25 is
 * recorded each time the program waits for a key, and then runs the test's `then` hook.
 */
#include "filescreen/test_run.h"

#include <gtest/gtest.h>

#include "console/screen_image.h"
#include "filescreen/file_screen.h"

namespace pf::filescreen {

std::string dottedScreenImage() {
  return console::buildScreenImage(testing::filledScreenImage('.', 0x17));
}

platform::ProgramEnded runFileScreenToEnd(platform::Machine& machine,
                                          platform::InterruptService& dos) {
  // On the test machine the program ends by throwing ProgramEnded; the catch hands that outcome
  // back to the test.
  try {
    runFileScreen(machine, dos);
  } catch (const platform::ProgramEnded& ended) {
    return ended;
  }
}

MessageLog::MessageLog(testing::TestMachine& machine) {
  machine.backend.onWait = [this, &machine] {
    std::string text = machine.row(25);
    // Leading blanks are dropped, so "    Missing" is stored as "Missing", and an all-blank row is
    // stored as "". A text equal to the last one recorded is not stored again.
    const auto start = text.find_first_not_of(' ');
    text = start == std::string::npos ? "" : text.substr(start);
    if (texts_.empty() || texts_.back() != text) texts_.push_back(text);
    if (then) then();
  };
}

bool MessageLog::saw(const std::string& part) const {
  for (const auto& text : texts_) {
    if (text.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string MessageLog::all() const {
  std::string lines;
  for (const auto& text : texts_) lines += text + "\n";
  return lines;
}

}  // namespace pf::filescreen
