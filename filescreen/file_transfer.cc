#include "filescreen/file_transfer.h"

namespace pf::filescreen {

using platform::ErrorNumber;
using platform::kNoError;

std::string describeOutcome(ErrorNumber error) {
  if (error == kCancelled) return "cancelled";
  if (error == kVerifyFailed) return "copy did not verify";
  return std::string(platform::describeError(error));
}

std::string joinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  return path + std::string(name);
}

std::string temporaryName(std::string_view name) {
  return std::string(name.substr(0, name.rfind('.'))) + ".$$$";
}

ErrorNumber FileTransfer::perform(const std::string& path,
                                  const std::function<ErrorNumber()>& operation) {
  for (;;) {
    const ErrorNumber error = operation();
    if (error == kNoError) return kNoError;
    failedPath_ = path;
    if (error != platform::kDiskNotReady) return error;
    if (!askForDisk_()) return kCancelled;
  }
}

ErrorNumber FileTransfer::readAll(std::string_view directory,
                                  std::span<const std::string_view> names,
                                  std::vector<std::string>& contents) {
  contents.assign(names.size(), {});
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = joinPath(directory, names[i]);
    if (auto e =
            perform(path, [&] { return platform::readWholeFile(files_, path, contents[i]); })) {
      return e;
    }
  }
  return kNoError;
}

ErrorNumber FileTransfer::anyExists(std::string_view directory,
                                    std::span<const std::string_view> names, bool& found) {
  found = false;
  for (std::string_view name : names) {
    const std::string path = joinPath(directory, name);
    platform::FileHandle handle;
    const ErrorNumber error = perform(path, [&] { return files_.openForReading(path, handle); });
    if (error == platform::kFileNotFound) continue;
    if (error != kNoError) return error;
    files_.close(handle);
    found = true;
  }
  return kNoError;
}

ErrorNumber FileTransfer::checkRoom(std::string_view directory,
                                    std::span<const std::string> contents) {
  const std::string path = directory.empty() ? std::string(".") : std::string(directory);
  std::uint64_t free = 0;
  if (auto e = perform(path, [&] { return files_.freeSpace(path, free); })) return e;
  std::uint64_t needed = 0;
  for (const auto& c : contents) needed += c.size();
  if (needed <= free) return kNoError;
  failedPath_ = path;
  return platform::kDiskFull;
}

ErrorNumber FileTransfer::writeDurably(const std::string& path, std::string_view contents) {
  platform::FileHandle handle;
  if (auto e = perform(path, [&] { return files_.create(path, handle); })) return e;
  ErrorNumber error = perform(path, [&] { return files_.write(handle, contents); });
  if (error == kNoError) error = perform(path, [&] { return files_.flush(handle); });
  if (error != kNoError) {
    files_.close(handle);
    return error;
  }
  return perform(path, [&] { return files_.close(handle); });
}

ErrorNumber FileTransfer::verify(const std::string& path, std::string_view contents) {
  std::string readBack;
  if (auto e = perform(path, [&] { return platform::readWholeFile(files_, path, readBack); })) {
    return e;
  }
  if (readBack == contents) return kNoError;
  failedPath_ = path;
  return kVerifyFailed;
}

ErrorNumber FileTransfer::stage(std::string_view directory, std::span<const std::string_view> names,
                                std::span<const std::string> contents) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = joinPath(directory, temporaryName(names[i]));
    ErrorNumber error = writeDurably(path, contents[i]);
    if (error == kNoError) error = verify(path, contents[i]);
    if (error != kNoError) {
      // Report the file by its own name; the temporary is ours.
      failedPath_ = joinPath(directory, names[i]);
      removeTemporaries(directory, names.first(i + 1));
      return error;
    }
  }
  return kNoError;
}

ErrorNumber FileTransfer::commit(std::string_view directory,
                                 std::span<const std::string_view> names, std::size_t& replaced) {
  replaced = 0;
  for (std::string_view name : names) {
    const std::string path = joinPath(directory, name);
    const std::string temporary = joinPath(directory, temporaryName(name));
    if (auto e = perform(path, [&] { return files_.rename(temporary, path); })) {
      removeTemporaries(directory, names.subspan(replaced));
      return e;
    }
    ++replaced;
  }
  return kNoError;
}

void FileTransfer::removeTemporaries(std::string_view directory,
                                     std::span<const std::string_view> names) {
  for (std::string_view name : names) files_.remove(joinPath(directory, temporaryName(name)));
}

}  // namespace pf::filescreen
