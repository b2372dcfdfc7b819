#ifndef PF_TESTS_TEST_UTIL_H_
#define PF_TESTS_TEST_UTIL_H_

#include <cstdint>
#include <string>

#include "console/console.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/headless_backend.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"
#include "tests/platform_test_util.h"

// Helpers for tests of the console and the programs above it (the test
// machine); the platform's own tests use tests/platform_test_util.h.
namespace pf::testing {

// A headless stand-in PC with a console, working in a temporary current
// directory. Drive C: is the host's root as usual.
struct TestMachine {
  explicit TestMachine(bool colour = true);

  ScopedTempDir dir;
  platform::DisplayAdapter display;
  platform::HeadlessBackend backend;
  platform::DriveTable drives;
  platform::HostFileService files{drives};
  platform::Machine machine{display, backend, files, drives};
  console::Console console{machine};

  // `length` characters of `row` from `column`, as stored.
  std::string text(int row, int column, int length) const;
  // A whole row with trailing blanks removed.
  std::string row(int row) const;
};

// A screen image of 4000 bytes: every cell `fill` in `attribute`.
std::string filledScreenImage(char fill, std::uint8_t attribute);

}  // namespace pf::testing

#endif  // PF_TESTS_TEST_UTIL_H_
