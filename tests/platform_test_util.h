#ifndef PF_TESTS_PLATFORM_TEST_UTIL_H_
#define PF_TESTS_PLATFORM_TEST_UTIL_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// Helpers for tests of any layer: they need nothing of ours, so platform
// tests link them without the console.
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

// While it lives, file permissions hold for this thread even when it runs
// as root: CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH are dropped from the
// effective set, and put back afterwards. Without them, opening a file of
// mode 000 fails with EACCES.
class PermissionsEnforced {
 public:
  PermissionsEnforced();
  ~PermissionsEnforced();
  PermissionsEnforced(const PermissionsEnforced&) = delete;
  PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

 private:
  bool dropped_ = false;
  std::uint32_t effective_ = 0;  // the first word of the effective set before
};

// The DOS path (drive C:) of a host path: /tmp/x -> C:\tmp\x.
std::string dosPathOf(std::string_view hostPath);

// What `write` put into a temporary stream.
std::string capturedOutput(const std::function<void(std::FILE*)>& write);

}  // namespace pf::testing

#endif  // PF_TESTS_PLATFORM_TEST_UTIL_H_
