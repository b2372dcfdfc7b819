#include "pfmain/suite_setup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "console/screen_image.h"
#include "pfmain/records.h"
#include "platform/host_files.h"
#include "recordmanager/open_record_writer.h"

namespace pf::pfmain {
namespace {

namespace fs = std::filesystem;

// More than five items of the longest kind and their separators.
constexpr std::size_t kMostConfigurationBytes = 32 * 1024;

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

std::string createRecordFile(const std::string& name, const recordmanager::RecordLayout& layout) {
  std::string error;
  auto writer = recordmanager::openRecordWriter(name, layout, error,
                                                recordmanager::WriteTarget::kNewFileOnly);
  if (!writer || !writer->commit(error)) return error;
  return {};
}

std::string copyScreenImage(const fs::path& from, const std::string& name) {
  std::string image;
  bool whole = false;
  const auto read =
      platform::readRegularFile(from.string(), console::kScreenImageFileMaximum, image, whole);
  if (read != platform::FileRead::kRead || !whole) {
    return name + " cannot be copied from " + from.string() + ": " +
           (read == platform::FileRead::kFailed ? std::strerror(errno) : "not a screen image");
  }
  if (const int failure = platform::createFile(name, image)) {
    return name + " cannot be made: " + std::strerror(failure);
  }
  return {};
}

}  // namespace

std::string readConfiguration(platform::FileService& files, const std::string& currentDirectory,
                              ConfigurationItems& items, bool& missing) {
  std::string dosDirectory = currentDirectory == "/" ? "" : currentDirectory;
  for (char& c : dosDirectory) c = c == '/' ? '\\' : c;
  items = {"PORTFOLIO SUITE", "", "1.0", "C", dosDirectory + "\\charts"};
  missing = false;
  platform::FileHandle handle;
  const platform::ErrorNumber opened = files.openRegularForReading(kConfigurationFile, handle);
  if (opened == platform::kFileNotFound) {
    missing = true;
    return {};
  }
  if (opened != platform::kNoError) {
    return std::string(kConfigurationFile) +
           " cannot be read: " + std::string(platform::describeError(opened));
  }
  std::string text, bytes;
  platform::ErrorNumber failed = platform::kNoError;
  while (text.size() < kMostConfigurationBytes) {
    failed = files.read(handle, kMostConfigurationBytes - text.size(), bytes);
    if (failed != platform::kNoError || bytes.empty()) break;
    text += bytes;
  }
  files.close(handle);
  if (failed != platform::kNoError) {
    return std::string(kConfigurationFile) +
           " cannot be read: " + std::string(platform::describeError(failed));
  }
  ConfigurationItems read;
  std::string problem;
  const bool whole = suite::readConfigurationItems(text, read, problem);
  // What was read stands; the rest keeps the new suite's items.
  for (std::size_t item = 0; item < read.size(); ++item) {
    if (whole || !read[item].empty()) items[item] = read[item];
  }
  return whole ? std::string() : std::string(kConfigurationFile) + ": " + problem;
}

std::string configurationText(const ConfigurationItems& items, std::string& problem) {
  std::string text;
  for (std::size_t item = 0; item < items.size(); ++item) {
    const std::string& value = items[item];
    for (const char c : value) {
      if (c == '"' || static_cast<unsigned char>(c) < ' ' || c == 0x7F) {
        problem = "item " + std::to_string(item + 1) + " cannot hold a double quote";
        return {};
      }
    }
    const bool quoted =
        value.find(',') != std::string::npos || value.starts_with(' ') || value.ends_with(' ');
    text += quoted ? "\"" + value + "\"" : value;
    text += "\r\n";
  }
  return text;
}

std::string writeConfiguration(const std::string& text) {
  if (const int failure = platform::replaceFile(kConfigurationFile, text)) {
    return std::string(kConfigurationFile) + " cannot be written: " + std::strerror(failure);
  }
  return {};
}

std::string exportDirectory(const platform::DriveTable& drives, std::string_view drive,
                            std::string_view dir, std::string& problem) {
  if (drive.size() != 1 || !std::isalpha(static_cast<unsigned char>(drive[0]))) {
    problem = "the export drive is one letter, without a colon (C)";
    return {};
  }
  std::string hostPath;
  const std::string dosPath = std::string(drive) + ":" + std::string(dir);
  switch (drives.resolve(dosPath.empty() ? "\\" : dosPath, hostPath)) {
    case platform::kNoError:
      return hostPath;
    case platform::kDiskNotReady:
      problem = "drive " + std::string(drive) + ": is not ready (see the drive setting)";
      return {};
    default:
      problem = std::string(drive) + ":" + std::string(dir) + " is no directory path";
      return {};
  }
}

std::vector<std::string> missingSuiteFiles() {
  std::vector<std::string> missing;
  for (const char* name : {kPositionsFile, kHistoryFile}) {
    if (!exists(name)) missing.emplace_back(name);
  }
  for (const std::string_view name : kScreenImages) {
    if (!exists(std::string(name))) missing.emplace_back(name);
  }
  return missing;
}

std::string createMissingFiles(const std::string& screensDir) {
  std::string problems;
  const auto note = [&problems](std::string problem) {
    if (!problem.empty()) problems += (problems.empty() ? "" : "; ") + problem;
  };
  if (!exists(kPositionsFile))
    note(createRecordFile(kPositionsFile, recordmanager::positionsLayout()));
  if (!exists(kHistoryFile)) note(createRecordFile(kHistoryFile, recordmanager::historyLayout()));
  for (const std::string_view image : kScreenImages) {
    const std::string name(image);
    if (!exists(name)) note(copyScreenImage(fs::path(screensDir) / name, name));
  }
  return problems;
}

std::string screenImageDirectory(const std::string& programDir) {
  const fs::path installed = fs::path(programDir) / ".." / "share" / "pfsuite";
  std::error_code ignored;
  if (!fs::exists(fs::path(programDir) / "PFMAIN.SCR", ignored) &&
      fs::exists(installed / "PFMAIN.SCR", ignored)) {
    return installed.lexically_normal().string();
  }
  return programDir;
}

}  // namespace pf::pfmain
