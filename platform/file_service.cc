/*
 * Reads a whole file through any FileService, opening it, appending 64 KiB blocks until an empty
 * block marks the end, then closing it.
 */
#include "platform/file_service.h"

namespace pf::platform {

ErrorNumber readWholeFile(FileService& files, std::string_view dosPath, std::string& contents,
                          bool regularOnly) {
  FileHandle handle;
  if (ErrorNumber e = regularOnly ? files.openRegularForReading(dosPath, handle)
                                  : files.openForReading(dosPath, handle)) {
    return e;
  }
  contents.clear();
  std::string block;
  for (;;) {
    // After a failed read the handle is closed and the read's error returned. On success the
    // close's result is returned, so a failed close is still reported.
    if (ErrorNumber e = files.read(handle, 64 * 1024, block)) {
      files.close(handle);
      return e;
    }
    if (block.empty()) break;
    contents += block;
  }
  return files.close(handle);
}

}  // namespace pf::platform
