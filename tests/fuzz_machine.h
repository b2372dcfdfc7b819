#ifndef PF_TESTS_FUZZ_MACHINE_H_
#define PF_TESTS_FUZZ_MACHINE_H_

#include "console/console.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/headless_backend.h"
#include "platform/machine.h"

namespace pf::testing {

// A headless back end that forgets its tones, so that millions of runs
// of a fuzz target keep their memory.
class QuietBackend : public platform::HeadlessBackend {
 public:
  void tone(int, int) override {}
};

// A stand-in PC for fuzz targets, with the file services given.
struct FuzzMachine {
  explicit FuzzMachine(platform::FileService& files) : files(files) {}

  platform::DisplayAdapter display{false};
  QuietBackend backend;
  platform::DriveTable drives;
  platform::FileService& files;
  platform::Machine machine{display, backend, files, drives};
  console::Console console{machine};
};

}  // namespace pf::testing

#endif  // PF_TESTS_FUZZ_MACHINE_H_
