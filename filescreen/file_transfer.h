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

// A short description of `error`, for messages ("disk full").
std::string describeOutcome(platform::ErrorNumber error);

// `name` in the DOS directory `directory`: "A:" + "PORT.DAT" is
// "A:PORT.DAT", "A:\BACKUP" + "PORT.DAT" is "A:\BACKUP\PORT.DAT", and an
// empty directory leaves the name as it is.
std::string joinPath(std::string_view directory, std::string_view name);

// The name a file is written under before it replaces `name`:
// "PORT.DAT" -> "PORT.$$$".
std::string temporaryName(std::string_view name);

// Copies a set of files into a directory so that no file there is ever
// half-written under its own name: each is first written whole under its
// temporary name, made durable, read back and compared (stage), and only
// then renamed over its own name, each in one step (commit). A failure
// while staging leaves every file there as it was.
//
// Whenever an operation meets a drive that is not ready, `askForDisk` is
// asked: true performs the operation again, false gives up with
// kCancelled. Each failing operation records the DOS path it concerned
// (failedPath).
class FileTransfer {
 public:
  FileTransfer(platform::FileService& files, std::function<bool()> askForDisk)
      : files_(files), askForDisk_(std::move(askForDisk)) {}

  // Reads each of `names` whole from `directory` into `contents`.
  platform::ErrorNumber readAll(std::string_view directory, std::span<const std::string_view> names,
                                std::vector<std::string>& contents);
  // Whether any of `names` is in `directory`.
  platform::ErrorNumber anyExists(std::string_view directory,
                                  std::span<const std::string_view> names, bool& found);
  // Fails with kDiskFull unless `directory`'s drive has room for
  // `contents` beside what is there.
  platform::ErrorNumber checkRoom(std::string_view directory,
                                  std::span<const std::string> contents);
  // Writes contents[i] under the temporary name of names[i] in
  // `directory`, durably, and verifies it. On failure removes the
  // temporaries again. REQUIRES: names.size() == contents.size().
  platform::ErrorNumber stage(std::string_view directory, std::span<const std::string_view> names,
                              std::span<const std::string> contents);
  // Renames each staged temporary over its name, in order; `replaced`
  // counts those done. On failure removes the temporaries left.
  platform::ErrorNumber commit(std::string_view directory, std::span<const std::string_view> names,
                               std::size_t& replaced);

  const std::string& failedPath() const { return failedPath_; }

 private:
  // Performs `operation` on `path`, again after each disk prompt while the
  // drive is not ready.
  platform::ErrorNumber perform(const std::string& path,
                                const std::function<platform::ErrorNumber()>& operation);
  platform::ErrorNumber writeDurably(const std::string& path, std::string_view contents);
  platform::ErrorNumber verify(const std::string& path, std::string_view contents);
  void removeTemporaries(std::string_view directory, std::span<const std::string_view> names);

  platform::FileService& files_;
  std::function<bool()> askForDisk_;
  std::string failedPath_;
};

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_FILE_TRANSFER_H_
