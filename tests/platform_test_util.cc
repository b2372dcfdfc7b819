/*
 * Implements the shared test helpers: a temporary directory that is the current directory while it
 * lives, a guard that takes the two file-permission override capabilities out of this thread's
 * effective set and later puts them back, a host-to-DOS path converter, and a capture of what a
 * callback writes to a stdio stream. The guard reads and writes the capability sets whole through
 * the raw capget and capset system calls. It changes only the first 32-bit word of the effective
 * set.
 */
#include "tests/platform_test_util.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pf::testing {

namespace {

// Both capability numbers are below 32, so both bits fall in data[0], the only word the guard
// touches.
constexpr std::uint32_t kFileOverrides = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;

// This thread's capability sets, read or written whole.
struct Capabilities {
  // Version 3 of the interface carries two data words, and pid 0 means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  bool get() { return ::syscall(SYS_capget, &header, data) == 0; }
  bool set() { return ::syscall(SYS_capset, &header, data) == 0; }
};

}  // namespace

PermissionsEnforced::PermissionsEnforced() {
  Capabilities capabilities;
  if (!capabilities.get()) return;
  // This word is saved before it is changed, so the destructor can put back exactly what was
  // there.
  effective_ = capabilities.data[0].effective;
  capabilities.data[0].effective &= ~kFileOverrides;
  // When capset fails, dropped_ stays false and the destructor leaves the sets alone.
  dropped_ = capabilities.set();
}

PermissionsEnforced::~PermissionsEnforced() {
  Capabilities capabilities;
  if (!dropped_ || !capabilities.get()) return;
  // The other sets are read fresh, and only the effective word is replaced.
  capabilities.data[0].effective = effective_;
  capabilities.set();
}

ScopedTempDir::ScopedTempDir() {
  // mkdtemp rewrites the XXXXXX in place, so afterwards pattern holds the name of the created
  // directory.
  std::string pattern = (std::filesystem::temp_directory_path() / "pftest-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code error;
  // Errors go to an error_code rather than being thrown, because a destructor must not throw.
  std::filesystem::current_path(previous_, error);
  // Owner rights are added back to the top directory in case a test took them away, so that
  // remove_all can list and delete what it holds.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

void ScopedTempDir::writeFile(const std::string& name, std::string_view contents) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string ScopedTempDir::readFile(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool ScopedTempDir::exists(const std::string& name) const {
  return std::filesystem::exists(path_ + "/" + name);
}

std::string dosPathOf(std::string_view hostPath) {
  std::string dos = "C:";
  // Each '/' becomes '\' and nothing else changes, so a relative path such as a/b becomes C:a\b.
  for (char c : hostPath) dos += c == '/' ? '\\' : c;
  return dos;
}

std::string capturedOutput(const std::function<void(std::FILE*)>& write) {
  std::FILE* out = std::tmpfile();
  write(out);
  // After the callback writes, the stream sits at its end, so it must be rewound before reading
  // back.
  std::rewind(out);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  std::fclose(out);
  return text;
}

}  // namespace pf::testing
