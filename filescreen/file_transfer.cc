/*
 * FileTransfer sends every file operation through perform, which records the path of each failure
 * and retries while the drive is not ready, as long as askForDisk_ agrees. stage writes, flushes,
 * closes and verifies each file under a staged name, keeping every such name in staged_. commit
 * then renames them in order. Both undo only what is still staged: removeStaged deletes the
 * entries left in staged_.
 */
#include "filescreen/file_transfer.h"

#include "platform/drive_table.h"
#include "suite/database_records.h"
#include "suite/suite_files.h"

namespace pf::filescreen {

using platform::ErrorNumber;
using platform::kNoError;

std::string describeOutcome(ErrorNumber error) {
  // The negative outcomes are handled here; every other number goes to the platform's description.
  if (error == kCancelled) return "cancelled";
  if (error == kVerifyFailed) return "copy did not verify";
  if (error == kNotPlainFile) return "not a plain file (a link or a device)";
  return std::string(platform::describeError(error));
}

std::string joinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // No separator is added after an empty directory, a separator or a drive colon, so the name
  // stays relative to that place.
  if (!path.empty() && !platform::isDosSeparator(path.back()) && path.back() != ':') {
    path += platform::dosSeparatorOf(path);
  }
  return path + std::string(name);
}

ErrorNumber FileTransfer::perform(const std::string& path,
                                  const std::function<ErrorNumber()>& operation) {
  for (;;) {
    const ErrorNumber error = operation();
    if (error == kNoError) return kNoError;
    // failedPath_ is set on every failed attempt, even one the caller then treats as fine, such as
    // file-not-found.
    failedPath_ = path;
    if (error != platform::kDiskNotReady) return error;
    // There is no retry limit; only the prompt's answer ends the loop.
    if (!askForDisk_()) return kCancelled;
  }
}

std::string tableFileText(platform::FileService& files, std::string_view dosPath) {
  platform::FileHandle handle;
  if (files.openRegularForReading(dosPath, handle) != kNoError) return {};
  const std::size_t limit = suite::tableNameFileLimit();
  std::string text, piece;
  bool whole = false;
  // At most limit + 1 bytes are asked for in total. With a limit of 100, a 100-byte file reads
  // whole and the next read comes back empty. A 101-byte file stops the loop before that empty
  // read, so `whole` stays false and the result is empty.
  while (text.size() <= limit) {
    if (files.read(handle, limit + 1 - text.size(), piece) != kNoError) break;
    if (piece.empty()) {
      whole = true;
      break;
    }
    text += piece;
  }
  // The handle is closed on every path once it was opened.
  files.close(handle);
  return whole && suite::namesTable(text) ? text : std::string();
}

ErrorNumber FileTransfer::readAll(std::string_view directory,
                                  std::span<const std::string_view> names,
                                  std::vector<std::string>& contents) {
  // Sizing first lets the lambda write into contents[i]; on failure, earlier entries stay filled.
  contents.assign(names.size(), {});
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = joinPath(directory, names[i]);
    if (auto e = perform(
            path, [&] { return platform::readWholeFile(files_, path, contents[i], true); })) {
      return e == platform::kPathFileAccessError ? kNotPlainFile : e;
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
    // Every name is checked even after one is found, so a later error still surfaces.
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
  // The sum is all new contents, not reduced by the files they will replace.
  for (const auto& c : contents) needed += c.size();
  if (needed <= free) return kNoError;
  failedPath_ = path;
  return platform::kDiskFull;
}

ErrorNumber FileTransfer::writeDurably(const std::string& path, std::string_view contents,
                                       const std::string& modeFrom, std::string& staged) {
  platform::FileHandle handle;
  if (auto e = perform(path, [&] {
        return files_.createTemporary(path, suite::kStagedExtension, modeFrom, handle, staged);
      })) {
    return e;
  }
  ErrorNumber error = perform(path, [&] { return files_.write(handle, contents); });
  // The flush lets the cached pages go, so the read-back reads the disk.
  if (error == kNoError) error = perform(path, [&] { return files_.flush(handle); });
  // On a write or flush failure the handle is closed and that close's result is dropped.
  if (error != kNoError) {
    files_.close(handle);
    return error;
  }
  return perform(path, [&] { return files_.close(handle); });
}

ErrorNumber FileTransfer::verify(const std::string& path, std::string_view contents) {
  std::string readBack;
  if (auto e =
          perform(path, [&] { return platform::readWholeFile(files_, path, readBack, true); })) {
    return e;
  }
  if (readBack == contents) return kNoError;
  failedPath_ = path;
  return kVerifyFailed;
}

ErrorNumber FileTransfer::stage(std::string_view directory, std::span<const std::string_view> names,
                                std::span<const std::string> contents,
                                std::span<const std::string> modeFrom) {
  // Clears staged files left from an earlier stage call.
  removeStaged();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = joinPath(directory, names[i]);
    std::string staged;
    ErrorNumber error = writeDurably(path, contents[i], modeFrom[i], staged);
    // The staged path is kept even when writing failed, so removeStaged deletes it.
    if (!staged.empty()) staged_.push_back(staged);
    // The staged copy is read back, not the target name.
    if (error == kNoError) error = verify(staged, contents[i]);
    if (error != kNoError) {
      // Report the file by its own name; the staged file is ours.
      failedPath_ = path;
      removeStaged();
      return error;
    }
  }
  return kNoError;
}

ErrorNumber FileTransfer::commit(std::string_view directory,
                                 std::span<const std::string_view> names, std::size_t& replaced) {
  replaced = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = joinPath(directory, names[i]);
    // staged_[i] pairs with names[i], so this needs a successful stage with the same names.
    if (auto e = perform(path, [&] { return files_.rename(staged_[i], path); })) {
      // The first i files are already renamed and no longer exist under staged names. Erasing them
      // leaves removeStaged to delete only file i and the rest; `replaced` still counts the ones
      // renamed.
      staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(i));
      removeStaged();
      return e;
    }
    ++replaced;
  }
  staged_.clear();
  return kNoError;
}

void FileTransfer::removeStaged() {
  // Each remove's result is ignored.
  for (const std::string& path : staged_) files_.remove(path);
  staged_.clear();
}

}  // namespace pf::filescreen
