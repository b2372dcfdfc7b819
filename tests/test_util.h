#ifndef PF_TESTS_TEST_UTIL_H_
#define PF_TESTS_TEST_UTIL_H_

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/headless_backend.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"

namespace pf::testing {

// A fresh temporary directory that is the current directory while the
// object lives; removed with its contents afterwards.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes `contents` to `name` inside the directory.
  void writeFile(const std::string& name, std::string_view contents) const;
  std::string readFile(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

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

// The DOS path (drive C:) of a host path: /tmp/x -> C:\tmp\x.
std::string dosPathOf(std::string_view hostPath);

// What `write` put into a temporary stream.
std::string capturedOutput(const std::function<void(std::FILE*)>& write);

// A screen image of 4000 bytes: every cell `fill` in `attribute`.
std::string filledScreenImage(char fill, std::uint8_t attribute);

}  // namespace pf::testing

#endif  // PF_TESTS_TEST_UTIL_H_
