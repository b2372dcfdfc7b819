/*
 * Locates the sample folder from PF_SOURCE_DIR or the built-in default, and reads files from it;
 * both functions report failure as an empty string.
 */
#include "recordmanager/legacy/testing/samples.h"

#include <cstdlib>
#include <filesystem>

#include "recordmanager/legacy/file_bytes.h"

namespace pf::recordmanager::legacy::testing {

std::string samplesDir() {
  const char* source = std::getenv("PF_SOURCE_DIR");
  std::filesystem::path dir = std::filesystem::path(source ? source : PF_DEFAULT_SOURCE_DIR) /
                              ".." / "shared" / "legacy-samples";
  // With an error code, is_directory reports a failure as false instead of throwing.
  std::error_code ignored;
  return std::filesystem::is_directory(dir, ignored) ? dir.lexically_normal().string() : "";
}

std::string readSample(const std::string& name) {
  std::string bytes;
  if (samplesDir().empty() || readFileBytes(samplesDir() + "/" + name, bytes) != kOk) return "";
  return bytes;
}

}  // namespace pf::recordmanager::legacy::testing
