#ifndef PF_FILESCREEN_FILE_TRANSFER_H_
#define PF_FILESCREEN_FILE_TRANSFER_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_service.h"

namespace pf::filescreen {

// Outcomes of a transfer beside the DOS error numbers.
inline constexpr platform::ErrorNumber kCancelled = static_cast<platform::ErrorNumber>(-1);
inline constexpr platform::ErrorNumber kVerifyFailed = static_cast<platform::ErrorNumber>(-2);
// A name that leads to a link, a directory or a device, not a file.
inline constexpr platform::ErrorNumber kNotPlainFile = static_cast<platform::ErrorNumber>(-3);

// A short description of `error`, for messages ("disk full").
std::string describeOutcome(platform::ErrorNumber error);

// `name` in the DOS directory `directory`: "A:" + "PORT.DAT" is
// "A:PORT.DAT", "A:\BACKUP" + "PORT.DAT" is "A:\BACKUP\PORT.DAT",
// "/media/usb" + "PORT.DAT" is "/media/usb/PORT.DAT", and an empty
// directory leaves the name as it is.
std::string joinPath(std::string_view directory, std::string_view name);

// The text of the data file `dosPath` when it is a small regular file
// that names a table for its records (suite/database_records.h); empty
// when it is anything else or cannot be read.
std::string tableFileText(platform::FileService& files, std::string_view dosPath);

// Copies a set of files into a directory so that no file there is ever
// half-written under its own name: each is first written whole under a
// staged name of its own, new and unguessable ("PORT~q3ZkA9.$$$"), made
// durable, read back from the disk and compared (stage), and only then
// renamed over its own name, each in one step (commit), or handed over as
// a set (stagedPaths). A failure while staging leaves every file there as
// it was. Files are only ever read when they are regular files, never
// through a link (kNotPlainFile otherwise).
//
// Whenever an operation meets a drive that is not ready, `askForDisk` is
// asked: true performs the operation again, false gives up with
// kCancelled. Each failing operation records the DOS path it concerned
// (failedPath).
class FileTransfer {
 public:
  FileTransfer(platform::FileService& files, std::function<bool()> askForDisk)
      : files_(files), askForDisk_(std::move(askForDisk)) {}

  // Reads each of `names` whole from `directory` into `contents`; a name
  // that is not a regular file fails with kNotPlainFile.
  platform::ErrorNumber readAll(std::string_view directory, std::span<const std::string_view> names,
                                std::vector<std::string>& contents);
  // Whether any of `names` is in `directory`.
  platform::ErrorNumber anyExists(std::string_view directory,
                                  std::span<const std::string_view> names, bool& found);
  // Fails with kDiskFull unless `directory`'s drive has room for
  // `contents` beside what is there.
  platform::ErrorNumber checkRoom(std::string_view directory,
                                  std::span<const std::string> contents);
  // Writes contents[i] under a new staged name beside names[i] in
  // `directory`, durably, with the permissions of the file modeFrom[i]
  // names (a DOS path) when it exists, and verifies it. On failure removes
  // the staged files again. REQUIRES: names, contents and modeFrom of one
  // size.
  platform::ErrorNumber stage(std::string_view directory, std::span<const std::string_view> names,
                              std::span<const std::string> contents,
                              std::span<const std::string> modeFrom);
  // Renames each staged file over its name, in order; `replaced` counts
  // those done. On failure removes the staged files left.
  platform::ErrorNumber commit(std::string_view directory, std::span<const std::string_view> names,
                               std::size_t& replaced);
  // The DOS paths of the files staged, in the order of their names.
  const std::vector<std::string>& stagedPaths() const { return staged_; }
  // Removes the staged files that are left.
  void removeStaged();

  const std::string& failedPath() const { return failedPath_; }

 private:
  // Performs `operation` on `path`, again after each disk prompt while the
  // drive is not ready.
  platform::ErrorNumber perform(const std::string& path,
                                const std::function<platform::ErrorNumber()>& operation);
  // Creates a staged file for `path` and writes `contents` to it durably;
  // `staged` receives its path.
  platform::ErrorNumber writeDurably(const std::string& path, std::string_view contents,
                                     const std::string& modeFrom, std::string& staged);
  platform::ErrorNumber verify(const std::string& path, std::string_view contents);

  platform::FileService& files_;
  std::function<bool()> askForDisk_;
  std::string failedPath_;
  std::vector<std::string> staged_;
};

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_FILE_TRANSFER_H_
