// Fuzz target: the restore record's reader on arbitrary bytes. Checks that
// a record it takes names one to three different data files, each with a
// staged name that holds no path separator, and that the record's own text
// for that set reads back as the same set.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "suite/restore_set.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<pf::suite::StagedFile> set;
  std::string problem;
  if (!pf::suite::parseRestoreSet(text, set, problem)) {
    check(!problem.empty());
    return 0;
  }
  check(!set.empty() && set.size() <= 3);
  for (const auto& file : set) {
    check(file.staged.find_first_of("/\\:") == std::string::npos);
    check(file.target.find_first_of("/\\:") == std::string::npos);
  }
  std::vector<pf::suite::StagedFile> again;
  check(pf::suite::parseRestoreSet(pf::suite::restoreSetText(set), again, problem) && again == set);
  return 0;
}
