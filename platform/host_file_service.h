#ifndef PF_PLATFORM_HOST_FILE_SERVICE_H_
#define PF_PLATFORM_HOST_FILE_SERVICE_H_

#include <linux/aio_abi.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/drive_table.h"
#include "platform/file_service.h"

namespace pf::platform {

// DOS file services on the host's file system, through a drive table.
// Written files are buffered in memory and written out in large blocks.
class HostFileService : public FileService {
 public:
  explicit HostFileService(const DriveTable& drives) : drives_(drives) {}
  ~HostFileService() override;

  ErrorNumber openForReading(std::string_view dosPath, FileHandle& handle) override;
  ErrorNumber openRegularForReading(std::string_view dosPath, FileHandle& handle) override;
  ErrorNumber read(FileHandle handle, std::size_t maximum, std::string& bytes) override;
  ErrorNumber create(std::string_view dosPath, FileHandle& handle) override;
  ErrorNumber createTemporary(std::string_view dosPath, std::string_view extension,
                              std::string_view modeFrom, FileHandle& handle,
                              std::string& temporaryPath) override;
  ErrorNumber write(FileHandle handle, std::string_view bytes) override;
  ErrorNumber flush(FileHandle handle) override;
  ErrorNumber startWriteBack(FileHandle handle) override;
  ErrorNumber startFinishWriteBack(FileHandle handle) override;
  ErrorNumber finishWriteBack(FileHandle handle) override;
  ErrorNumber close(FileHandle handle) override;
  ErrorNumber remove(std::string_view dosPath) override;
  ErrorNumber rename(std::string_view from, std::string_view to) override;
  ErrorNumber renameUnsynced(std::string_view from, std::string_view to) override;
  ErrorNumber syncDirectory(std::string_view dosDirectory) override;
  ErrorNumber list(std::string_view dosDirectory, std::vector<DirectoryEntry>& entries) override;
  ErrorNumber freeSpace(std::string_view dosPath, std::uint64_t& bytes) override;

 private:
  struct OpenFile {
    explicit OpenFile(int descriptor) : descriptor(descriptor) {}
    int descriptor;       // also the file's handle
    std::string pending;  // written, not yet handed to the host
    // A sync started by startFinishWriteBack() (the kernel's request,
    // which must stay in place until it is done); null when none is.
    std::unique_ptr<iocb> sync;
    bool synced = false;      // the sync is done: its result is syncResult
    long syncResult = 0;      // 0, or minus the errno of its failure
    bool syncCovers = false;  // nothing was written since the sync started
  };
  // Opens `dosPath` for reading with the open() `flags` added, when the
  // file's type passes `accept`.
  ErrorNumber openHost(std::string_view dosPath, int flags, bool (*accept)(mode_t),
                       FileHandle& handle);
  // The open file `handle` names; null when none.
  OpenFile* find(FileHandle handle);
  ErrorNumber writePending(OpenFile& file);
  // Waits until the sync started for `file` is done (synced).
  ErrorNumber awaitSync(OpenFile& file);
  // Writes out what is pending and makes the file's data durable.
  ErrorNumber writeDurably(OpenFile& file);
  // The rename alone, leaving the host paths of both names.
  ErrorNumber renameHost(std::string_view from, std::string_view to, std::string& hostFrom,
                         std::string& hostTo);
  // The error for a host call on `hostPath` that failed with `hostErrno`:
  // a missing file whose directory is missing too is a missing path.
  static ErrorNumber errorFor(const std::string& hostPath, int hostErrno);

  const DriveTable& drives_;
  // The kernel's context for the syncs started, made at the first one.
  aio_context_t syncContext_ = 0;
  // A program has a few files open: looking through them costs less than
  // hashing, and the export writes one line at a time.
  std::vector<OpenFile> files_;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_HOST_FILE_SERVICE_H_
