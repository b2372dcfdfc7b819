#ifndef PF_PFMAIN_SUITE_SETUP_H_
#define PF_PFMAIN_SUITE_SETUP_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_table.h"
#include "platform/file_service.h"
#include "suite/new_suite.h"

namespace pf::pfmain {

using suite::ConfigurationItems;
// The items of CONFIG.DAT the programs use.
inline constexpr int kExportDriveItem = 3;
inline constexpr int kExportDirItem = 4;

// Reads the five items of CONFIG.DAT in the current directory, the host
// directory `currentDirectory`. A missing file sets `missing` and gives
// the items of a new suite that exports to "charts" beside its files.
// Returns "" or what is wrong with the file; the items it could read
// stand, the rest are a new suite's.
std::string readConfiguration(platform::FileService& files, const std::string& currentDirectory,
                              ConfigurationItems& items, bool& missing);

// The host directory that `drive` and `dir` (items 4 and 5) name, or ""
// with `problem` set when they name none.
std::string exportDirectory(const platform::DriveTable& drives, std::string_view drive,
                            std::string_view dir, std::string& problem);

// The suite's files that are not in the current directory: PORT.DAT,
// HISTORY.DAT and the screen images.
std::vector<std::string> missingSuiteFiles();

// Makes the missing record files empty and copies the missing screen
// images from `screensDir` into the current directory, the host
// directory `currentDirectory`. Only new files are made. Returns "" or
// what could not be made.
std::string createMissingFiles(const std::string& screensDir, const std::string& currentDirectory);

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_SUITE_SETUP_H_
