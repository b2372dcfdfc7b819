// Fuzz target: the CONFIG.DAT reader on arbitrary bytes, served from
// memory in blocks of a size the first byte chooses. Checks that it
// either reads five items or ends with "input past end" or "bad file
// mode", that no item is longer than the limit, and that it reads no
// more than five items can take.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/error_trap.h"
#include "pricing/configuration.h"
#include "suite/suite_files.h"
#include "tests/fuzz_machine.h"

namespace {

using namespace pf;

void check(bool condition) {
  if (!condition) std::abort();
}

// CONFIG.DAT in memory; every other file is missing.
class MemoryConfiguration : public platform::FileService {
 public:
  std::string_view contents;
  std::size_t block = 1;
  std::size_t served = 0;

  platform::ErrorNumber openForReading(std::string_view path, platform::FileHandle& h) override {
    if (path != suite::kConfigurationFile) return platform::kFileNotFound;
    served = 0;
    h = 1;
    return platform::kNoError;
  }
  platform::ErrorNumber openRegularForReading(std::string_view path,
                                              platform::FileHandle& h) override {
    return openForReading(path, h);
  }
  platform::ErrorNumber read(platform::FileHandle, std::size_t maximum,
                             std::string& bytes) override {
    const std::size_t n = std::min({maximum, block, contents.size() - served});
    bytes.assign(contents.substr(served, n));
    served += n;
    return platform::kNoError;
  }
  platform::ErrorNumber create(std::string_view, platform::FileHandle&) override {
    return platform::kPermissionDenied;
  }
  platform::ErrorNumber createTemporary(std::string_view, std::string_view, std::string_view,
                                        platform::FileHandle&, std::string&) override {
    return platform::kPermissionDenied;
  }
  platform::ErrorNumber write(platform::FileHandle, std::string_view) override {
    return platform::kBadFileNameOrNumber;
  }
  platform::ErrorNumber flush(platform::FileHandle) override { return platform::kNoError; }
  platform::ErrorNumber startWriteBack(platform::FileHandle) override { return platform::kNoError; }
  platform::ErrorNumber startFinishWriteBack(platform::FileHandle) override {
    return platform::kNoError;
  }
  platform::ErrorNumber finishWriteBack(platform::FileHandle) override {
    return platform::kNoError;
  }
  platform::ErrorNumber close(platform::FileHandle) override { return platform::kNoError; }
  platform::ErrorNumber remove(std::string_view) override { return platform::kFileNotFound; }
  platform::ErrorNumber rename(std::string_view, std::string_view) override {
    return platform::kFileNotFound;
  }
  platform::ErrorNumber renameUnsynced(std::string_view, std::string_view) override {
    return platform::kFileNotFound;
  }
  platform::ErrorNumber syncDirectory(std::string_view) override { return platform::kPathNotFound; }
  platform::ErrorNumber list(std::string_view, std::vector<platform::DirectoryEntry>&) override {
    return platform::kPathNotFound;
  }
  platform::ErrorNumber freeSpace(std::string_view, std::uint64_t&) override {
    return platform::kPathNotFound;
  }
};

// Where the program would end: the reader's failure comes back here.
struct Failed {
  int errorNumber;
};
class ThrowingTrap : public console::ErrorTrap {
 public:
  void handle(int errorNumber) override { throw Failed{errorNumber}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryConfiguration files;
  static testing::FuzzMachine fuzz(files);
  static ThrowingTrap trap;
  if (size == 0) return 0;
  files.block = 1 + data[0] % 600;
  files.contents = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
  pricing::Configuration configuration;
  std::optional<platform::FileHandle> openFile;
  fuzz.console.setTrap(trap);
  try {
    pricing::readConfiguration(fuzz.console, configuration, openFile);
    for (const auto& item : configuration.items) {
      check(item.size() <= suite::kMostItemCharacters);
    }
  } catch (const Failed& failed) {
    check(failed.errorNumber == platform::kInputPastEnd ||
          failed.errorNumber == platform::kBadFileMode);
  }
  // Each item ends within the limit, read ahead by at most one block.
  check(files.served <= 5 * (suite::kMostItemCharacters + 2) + 600);
  return 0;
}
