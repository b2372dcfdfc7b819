/*
 * Reads CONFIG.DAT, falling back on a new suite's items, turns the export drive and directory into
 * a host path through the drive table, and finds and makes the suite's record files and screen
 * images in the current directory. Whether a file is there is judged by lstat, so any entry of
 * that name counts as present, even a directory or a dangling link. createMissingFiles uses the
 * same test, so it never replaces an entry that is already there. Failures come back as text for
 * row 25, joined with "; ".
 */
#include "pfmain/suite_setup.h"

#include <sys/stat.h>

#include <cctype>

#include "suite/suite_files.h"

namespace pf::pfmain {
namespace {

// More than five items of the longest kind and their separators.
constexpr std::size_t kMostConfigurationBytes = 32 * 1024;

bool somethingAt(std::string_view name) {
  struct stat info;
  return ::lstat(std::string(name).c_str(), &info) == 0;
}

}  // namespace

std::string readConfiguration(platform::FileService& files, const std::string& currentDirectory,
                              ConfigurationItems& items, bool& missing) {
  // The defaults go in first, so every item has a value whatever fails below. At the root "/" the
  // export directory becomes "/charts" rather than "//charts".
  items = suite::newSuiteItems("PORTFOLIO SUITE",
                               (currentDirectory == "/" ? "" : currentDirectory) + "/charts");
  missing = false;
  const std::string name(suite::kConfigurationFile);
  platform::FileHandle handle;
  const platform::ErrorNumber opened = files.openRegularForReading(name, handle);
  if (opened == platform::kFileNotFound) {
    missing = true;
    return {};
  }
  if (opened != platform::kNoError) {
    return name + " cannot be read: " + std::string(platform::describeError(opened));
  }
  std::string text, bytes;
  platform::ErrorNumber failed = platform::kNoError;
  // Reads in pieces until an empty read (end of file) or an error, and never more than 32 KiB in
  // all. A longer file is cut there, and readConfigurationItems judges the text that was read.
  while (text.size() < kMostConfigurationBytes) {
    failed = files.read(handle, kMostConfigurationBytes - text.size(), bytes);
    if (failed != platform::kNoError || bytes.empty()) break;
    text += bytes;
  }
  files.close(handle);
  if (failed != platform::kNoError) {
    return name + " cannot be read: " + std::string(platform::describeError(failed));
  }
  ConfigurationItems read;
  std::string problem;
  const bool whole = suite::readConfigurationItems(text, read, problem);
  // After a clean parse every item is taken, empty ones too. After a failed parse only the items
  // that came back non-empty replace the defaults.
  for (std::size_t item = 0; item < read.size(); ++item) {
    if (whole || !read[item].empty()) items[item] = read[item];
  }
  return whole ? std::string() : name + ": " + problem;
}

std::string exportDirectory(const platform::DriveTable& drives, std::string_view drive,
                            std::string_view dir, std::string& problem) {
  // "C" passes; "C:" and "" are refused. With drive C and an empty dir the DOS path is "C:\"; with
  // dir "\PRN" it is "C:\PRN".
  if (drive.size() != 1 || !std::isalpha(static_cast<unsigned char>(drive[0]))) {
    problem = "the export drive is one letter, without a colon (C)";
    return {};
  }
  std::string hostPath;
  const std::string dosPath = std::string(drive) + ":" + (dir.empty() ? "\\" : std::string(dir));
  switch (drives.resolve(dosPath, hostPath)) {
    case platform::kNoError:
      return hostPath;
    case platform::kDiskNotReady:
      problem = "drive " + std::string(drive) + ": is not ready (see the drive setting)";
      return {};
    default:
      problem = dosPath + " is no directory path";
      return {};
  }
}

std::vector<std::string> missingSuiteFiles() {
  std::vector<std::string> missing;
  for (const std::string_view name : suite::kRecordFiles) {
    if (!somethingAt(name)) missing.emplace_back(name);
  }
  for (const std::string_view name : suite::kScreenImages) {
    if (!somethingAt(name)) missing.emplace_back(name);
  }
  return missing;
}

std::string createMissingFiles(const std::string& screensDir, const std::string& currentDirectory) {
  std::string problems;
  const auto note = [&problems](const std::string& problem) {
    if (!problem.empty()) problems += (problems.empty() ? "" : "; ") + problem;
  };
  const auto make = [&](std::string_view name, const recordmanager::RecordLayout& layout) {
    std::string error;
    if (!somethingAt(name) && !suite::createRecordFile(std::string(name), layout, {}, error)) {
      note(error);
    }
  };
  make(suite::kPositionsFile, recordmanager::positionsLayout());
  make(suite::kHistoryFile, recordmanager::historyLayout());
  std::string warnings;
  suite::copyMissingScreenImages(screensDir, currentDirectory, warnings);
  while (!warnings.empty() && warnings.back() == '\n') warnings.pop_back();
  for (char& c : warnings) c = c == '\n' ? ';' : c;
  note(warnings);
  return problems;
}

}  // namespace pf::pfmain
