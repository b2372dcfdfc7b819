#ifndef PF_PFMAIN_SUITE_SETUP_H_
#define PF_PFMAIN_SUITE_SETUP_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_table.h"
#include "platform/file_service.h"
#include "suite/configuration_items.h"

namespace pf::pfmain {

inline constexpr char kConfigurationFile[] = "CONFIG.DAT";
using ConfigurationItems = std::array<std::string, suite::kConfigurationItems>;
// The items of CONFIG.DAT the programs use.
inline constexpr int kExportDriveItem = 3;
inline constexpr int kExportDirItem = 4;

// The screen images of the suite, which pfmain copies into a suite that
// lacks them.
inline constexpr std::array<std::string_view, 4> kScreenImages{"STOCK11.SCR", "KVRFILES.SCR",
                                                               "PFMENU.SCR", "PFMAIN.SCR"};

// Reads the five items of CONFIG.DAT in the current directory. A missing
// file sets `missing` and gives the items of a new suite that exports to
// "charts" beside its files on drive C:. Returns "" or what is wrong with
// the file.
std::string readConfiguration(platform::FileService& files, const std::string& currentDirectory,
                              ConfigurationItems& items, bool& missing);

// CONFIG.DAT's text for `items`: one a line, CR LF, an item with a comma
// in double quotes. "" with `problem` set when an item cannot be written
// so that it reads back the same (a double quote, a control character).
std::string configurationText(const ConfigurationItems& items, std::string& problem);

// Replaces CONFIG.DAT in the current directory with `text`, whole and
// keeping its mode. Returns "" or why it could not.
std::string writeConfiguration(const std::string& text);

// The host directory that `drive` and `dir` (items 4 and 5) name, or ""
// with `problem` set when they name none.
std::string exportDirectory(const platform::DriveTable& drives, std::string_view drive,
                            std::string_view dir, std::string& problem);

// The files of a suite that are not in the current directory: PORT.DAT,
// HISTORY.DAT and the screen images.
std::vector<std::string> missingSuiteFiles();

// Makes the missing record files empty and copies the missing screen
// images from `screensDir`. Only new files are made, never in place of
// one that appeared meanwhile. Returns "" or what could not be made.
std::string createMissingFiles(const std::string& screensDir);

// Where the screen images are for pfmain in `programDir`: that directory
// when it holds them (a build tree), else the installed ../share/pfsuite.
std::string screenImageDirectory(const std::string& programDir);

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_SUITE_SETUP_H_
