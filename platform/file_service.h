#ifndef PF_PLATFORM_FILE_SERVICE_H_
#define PF_PLATFORM_FILE_SERVICE_H_

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_numbers.h"

namespace pf::platform {

using FileHandle = int;

struct DirectoryEntry {
  std::string name;
  std::uint64_t size = 0;
  std::time_t modified = 0;
  bool directory = false;
};

// The DOS file services of the stand-in PC. Files are named by DOS paths
// (see DriveTable::resolve). Every operation returns kNoError or the error
// number of its failure; a failed operation may be performed again.
class FileService {
 public:
  virtual ~FileService() = default;

  virtual ErrorNumber openForReading(std::string_view dosPath, FileHandle& handle) = 0;
  // Opens as openForReading() does, but only a regular file, and never
  // through a symbolic link: a link (to anything), a directory or a
  // device fails with kPathFileAccessError. For files taken from a place
  // another user may have prepared.
  virtual ErrorNumber openRegularForReading(std::string_view dosPath, FileHandle& handle) = 0;
  // Reads up to `maximum` bytes into `bytes`; empty at the end of the file.
  virtual ErrorNumber read(FileHandle handle, std::size_t maximum, std::string& bytes) = 0;
  // Creates the file empty; a file of that name is replaced.
  virtual ErrorNumber create(std::string_view dosPath, FileHandle& handle) = 0;
  // Creates a new empty file to be renamed over `dosPath` once it is
  // whole: in the same directory, named as `dosPath` with "~", six random
  // letters or digits and "." + `extension` in place of its extension
  // ("C:\CHARTS\IBM.PRN", "PR~" -> "C:\CHARTS\IBM~q3ZkA9.PR~"), which
  // `temporaryPath` receives. The name is never one that exists, so no
  // file is replaced and no link followed; a name that is taken is simply
  // not chosen. The file gets the permissions of the file `modeFrom`
  // names when that exists, otherwise those of a newly created file.
  virtual ErrorNumber createTemporary(std::string_view dosPath, std::string_view extension,
                                      std::string_view modeFrom, FileHandle& handle,
                                      std::string& temporaryPath) = 0;
  // Writes may be buffered. A write that fails has written nothing of
  // `bytes`, so performing it again writes them once.
  virtual ErrorNumber write(FileHandle handle, std::string_view bytes) = 0;
  // Writes out what is buffered and makes the file's contents durable on
  // the disk (its data and size; its times may follow later). The file's
  // cached pages are then let go where the host allows, so that reading
  // it again reads what the disk holds.
  virtual ErrorNumber flush(FileHandle handle) = 0;
  // Writes out what is buffered and starts the host writing the file's
  // data to the disk, without waiting for it: a flush() that follows
  // later has less or nothing left to wait for. Makes nothing durable by
  // itself. For a caller that has other work to do before it needs the
  // file durable.
  virtual ErrorNumber startWriteBack(FileHandle handle) = 0;
  // Starts making the file's contents durable as finishWriteBack() does,
  // without waiting: the finishWriteBack() that must follow waits for it
  // and reports how it went (where the host cannot start it, that
  // finishWriteBack() does all the work). For a caller with other files
  // to write meanwhile.
  virtual ErrorNumber startFinishWriteBack(FileHandle handle) = 0;
  // Makes the file's contents durable as flush() does, waiting for what
  // startWriteBack() or startFinishWriteBack() started, but leaves its cached pages to the host:
  // for a caller that does not read the file back, letting them go one file at a time is work for
  // nothing.
  virtual ErrorNumber finishWriteBack(FileHandle handle) = 0;
  // Writes out what is buffered and closes. On failure the file stays
  // open, so performing the close again retries the rest.
  virtual ErrorNumber close(FileHandle handle) = 0;
  virtual ErrorNumber remove(std::string_view dosPath) = 0;
  // Renames `from` to `to`, replacing `to` in one step when it exists, and
  // makes the rename durable (the directories written out) before it
  // returns. A failure after the rename itself (writing out a directory)
  // is still reported; the name has changed by then.
  virtual ErrorNumber rename(std::string_view from, std::string_view to) = 0;
  // Renames as rename() does but leaves the directories unwritten: until
  // syncDirectory() of the directories of `from` and `to` has returned, a
  // crash of the system may undo the rename (never half of it). For a
  // caller that renames many files into one directory and makes them
  // durable together.
  virtual ErrorNumber renameUnsynced(std::string_view from, std::string_view to) = 0;
  // Makes every change so far of the entries of the directory
  // `dosDirectory` durable (renames into and out of it included).
  virtual ErrorNumber syncDirectory(std::string_view dosDirectory) = 0;
  virtual ErrorNumber list(std::string_view dosDirectory, std::vector<DirectoryEntry>& entries) = 0;
  virtual ErrorNumber freeSpace(std::string_view dosPath, std::uint64_t& bytes) = 0;
};

// Reads a whole file by name; with `regularOnly` through
// openRegularForReading().
ErrorNumber readWholeFile(FileService& files, std::string_view dosPath, std::string& contents,
                          bool regularOnly = false);

// Forwards every operation to another service. Tests derive from it and
// override one operation to inject a fault.
class FileServiceWrapper : public FileService {
 public:
  explicit FileServiceWrapper(FileService& target) : target_(target) {}
  ErrorNumber openForReading(std::string_view p, FileHandle& h) override {
    return target_.openForReading(p, h);
  }
  ErrorNumber openRegularForReading(std::string_view p, FileHandle& h) override {
    return target_.openRegularForReading(p, h);
  }
  ErrorNumber read(FileHandle h, std::size_t m, std::string& b) override {
    return target_.read(h, m, b);
  }
  ErrorNumber create(std::string_view p, FileHandle& h) override { return target_.create(p, h); }
  ErrorNumber createTemporary(std::string_view p, std::string_view e, std::string_view m,
                              FileHandle& h, std::string& t) override {
    return target_.createTemporary(p, e, m, h, t);
  }
  ErrorNumber write(FileHandle h, std::string_view b) override { return target_.write(h, b); }
  ErrorNumber flush(FileHandle h) override { return target_.flush(h); }
  ErrorNumber startWriteBack(FileHandle h) override { return target_.startWriteBack(h); }
  ErrorNumber startFinishWriteBack(FileHandle h) override {
    return target_.startFinishWriteBack(h);
  }
  ErrorNumber finishWriteBack(FileHandle h) override { return target_.finishWriteBack(h); }
  ErrorNumber close(FileHandle h) override { return target_.close(h); }
  ErrorNumber remove(std::string_view p) override { return target_.remove(p); }
  ErrorNumber rename(std::string_view f, std::string_view t) override {
    return target_.rename(f, t);
  }
  ErrorNumber renameUnsynced(std::string_view f, std::string_view t) override {
    return target_.renameUnsynced(f, t);
  }
  ErrorNumber syncDirectory(std::string_view d) override { return target_.syncDirectory(d); }
  ErrorNumber list(std::string_view d, std::vector<DirectoryEntry>& e) override {
    return target_.list(d, e);
  }
  ErrorNumber freeSpace(std::string_view p, std::uint64_t& b) override {
    return target_.freeSpace(p, b);
  }

 protected:
  FileService& target_;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_FILE_SERVICE_H_
