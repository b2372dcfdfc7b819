#include "recordmanager/legacy/legacy_record_file.h"

namespace pf::recordmanager::legacy {

bool hasLegacySignature(std::string_view firstBytes) {
  if (firstBytes.size() < 4) return false;
  return firstBytes.substr(0, 4) == std::string_view("\0\0\0\0", 4) ||
         firstBytes.substr(0, 4) == std::string_view("FC\0\0", 4);
}

std::unique_ptr<RecordFile> openLegacyFile(const std::string&, Status& status,
                                           std::string* problem) {
  status = kNotRecordFile;
  if (problem) *problem = "files of the DOS record manager are not read yet";
  return nullptr;
}

}  // namespace pf::recordmanager::legacy
