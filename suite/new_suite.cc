/*
 * Sets up the files of a new suite directory. It refuses a directory that already holds any data
 * file or screen image, copies missing screen images from where they are installed, creates record
 * files from given records and writes CONFIG.DAT. Items are written only in a form the CONFIG.DAT
 * reader gives back unchanged, and the file is replaced under the directory's lock.
 */
#include "suite/new_suite.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "console/screen_image.h"
#include "platform/directory_lock.h"
#include "platform/host_files.h"
#include "platform/quoted_value.h"
#include "recordmanager/open_record_writer.h"
#include "suite/suite_files.h"

namespace pf::suite {

namespace fs = std::filesystem;

namespace {

// Why the screen image `from` could not be copied to `to`, or empty.
std::string copyScreen(const fs::path& from, const fs::path& to) {
  std::string image;
  bool whole = false;
  // At most kScreenImageFileMaximum bytes are read; `whole` false means the file holds more, so it
  // is refused rather than copied cut short.
  switch (
      platform::readRegularFile(from.string(), console::kScreenImageFileMaximum, image, whole)) {
    case platform::FileRead::kRead:
      break;
    case platform::FileRead::kNotRegularFile:
      return "it is not a regular file";
    case platform::FileRead::kFailed:
      return std::strerror(errno);
  }
  if (!whole) return "it is larger than any screen image";
  int error = platform::createFile(to.string(), image);
  return error == 0 ? std::string() : std::strerror(error);
}

// Whether anything is at `path`, a link to nothing included.
bool somethingAt(const fs::path& path) {
  // lstat does not follow a link, so a link to a missing target still counts as present; when
  // nothing is there, errno is left as lstat set it, which suiteFileIn reads.
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// An item as the CONFIG.DAT reader reads it back, or empty when none is.
std::string itemText(const std::string& item, bool& writable) {
  // A double quote, CR, LF or 1Ah would end or change the item when read back, and an item longer
  // than kMostItemCharacters would stop the reader with tooLong set.
  if (item.size() > kMostItemCharacters || item.find_first_of("\"\r\n\x1a") != std::string::npos) {
    writable = false;
    return {};
  }
  // The reader splits at a comma and drops spaces at either end of an unquoted item, so " a" is
  // written inside double quotes to come back as it was.
  const bool quote = item.find(',') != std::string::npos ||
                     (!item.empty() && (item.front() == ' ' || item.back() == ' ' ||
                                        item.front() == '\t' || item.back() == '\t'));
  return quote ? "\"" + item + "\"" : item;
}

}  // namespace

std::string suiteFileIn(const std::string& dir) {
  for (const auto* names : {&kDataFiles, &kScreenImages}) {
    for (std::string_view name : *names) {
      const fs::path path = fs::path(dir) / name;
      if (somethingAt(path)) return platform::quotedPath(path.string()) + " already exists";
      // Only ENOENT or ENOTDIR mean nothing is there; any other failure is reported rather than
      // taken as a free name.
      if (errno != ENOENT && errno != ENOTDIR)
        return "cannot look for " + platform::quotedPath(path.string()) + ": " +
               std::strerror(errno);
    }
  }
  return {};
}

std::string screenImageDirectory(const std::string& programDir) {
  // The installed share directory is used only when the first screen image is missing beside the
  // program and present there.
  const fs::path installed = fs::path(programDir) / ".." / "share" / "pfsuite";
  const std::string first(kScreenImages.front());
  std::error_code ignored;
  if (!fs::exists(fs::path(programDir) / first, ignored) &&
      fs::exists(installed / first, ignored)) {
    return installed.lexically_normal().string();
  }
  return programDir;
}

void copyMissingScreenImages(const std::string& screensDir, const std::string& dir,
                             std::string& warnings) {
  for (std::string_view name : kScreenImages) {
    const fs::path from = fs::path(screensDir) / name;
    const fs::path to = fs::path(dir) / name;
    // Anything already at the target is kept; a failed copy adds a warning line, and the rest are
    // still tried.
    if (somethingAt(to)) continue;
    if (std::string why = copyScreen(from, to); !why.empty())
      warnings +=
          "screen image " + platform::quotedPath(from.string()) + " not copied: " + why + "\n";
  }
}

bool createRecordFile(const std::string& path, const recordmanager::RecordLayout& layout,
                      const std::vector<std::string>& records, std::string& error) {
  auto writer = recordmanager::openRecordWriter(path, layout, error,
                                                recordmanager::WriteTarget::kNewFileOnly);
  if (!writer) return false;
  for (const std::string& record : records) {
    if (!writer->add(record, error)) return false;
  }
  return writer->commit(error);
}

std::string configurationText(const ConfigurationItems& items) {
  std::string text;
  for (const std::string& item : items) {
    bool writable = true;
    std::string written = itemText(item, writable);
    if (!writable) return {};
    // Each item ends with CR LF; a single item that cannot be written makes the whole text empty,
    // which writeConfiguration reports.
    text += written + "\r\n";
  }
  return text;
}

ConfigurationItems newSuiteItems(const std::string& title, const std::string& chartsDir) {
  // The stand-in DOS takes "/" as a separator, so the host path is the
  // path on drive C, as the user would write it.
  return {title, "USER", "1.0", "C", chartsDir};
}

bool writeConfiguration(const std::string& dir, const ConfigurationItems& items,
                        std::string& error) {
  const std::string path = (fs::path(dir) / kConfigurationFile).string();
  const std::string text = configurationText(items);
  if (text.empty()) {
    error = "an item cannot be written in " + platform::quotedPath(path) +
            " (it holds a double quote or a line end, or is too long)";
    return false;
  }
  // The text is built and checked before the lock is taken, so an unwritable item fails without
  // touching the directory.
  platform::DirectoryLock lock;
  if (int failure = lock.lock(dir)) {
    error = "cannot lock " + platform::quotedPath(dir) + ": " + std::strerror(failure);
    return false;
  }
  if (int failure = platform::replaceFile(path, text)) {
    error = "cannot write " + platform::quotedPath(path) + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

}  // namespace pf::suite
