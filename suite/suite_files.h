#ifndef PF_SUITE_SUITE_FILES_H_
#define PF_SUITE_SUITE_FILES_H_

#include <array>
#include <string_view>

namespace pf::suite {

// The suite's files, each in the current directory of the program that
// reads it: the configuration text, the two record files (positions and
// price history) and the screen images of prnexport's selection screen,
// filescreen, the menu and pfmain.
inline constexpr std::string_view kConfigurationFile = "CONFIG.DAT";
inline constexpr std::string_view kPositionsFile = "PORT.DAT";
inline constexpr std::string_view kHistoryFile = "HISTORY.DAT";
inline constexpr std::string_view kSelectionScreenFile = "STOCK11.SCR";
inline constexpr std::string_view kFilesScreenFile = "KVRFILES.SCR";
inline constexpr std::string_view kMenuScreenFile = "PFMENU.SCR";
inline constexpr std::string_view kMainScreenFile = "PFMAIN.SCR";

// The suite's data files, in the order they are backed up and restored.
inline constexpr std::array<std::string_view, 3> kDataFiles{kConfigurationFile, kPositionsFile,
                                                            kHistoryFile};

// The data files that are record files (the rest of kDataFiles, CONFIG.DAT,
// is text).
inline constexpr std::array<std::string_view, 2> kRecordFiles{kPositionsFile, kHistoryFile};

// Every file of the suite that lives in its directory: the data files and
// the screen images.
inline constexpr std::array<std::string_view, 5> kSuiteFiles{
    kConfigurationFile, kPositionsFile, kHistoryFile, kSelectionScreenFile, kFilesScreenFile};

// The screen images of the suite's programs, which a new suite gets
// copies of.
inline constexpr std::array<std::string_view, 4> kScreenImages{
    kSelectionScreenFile, kFilesScreenFile, kMenuScreenFile, kMainScreenFile};

// The extension of the copies a backup or a restore writes before it
// renames them into place ("PORT~q3ZkA9.$$$").
inline constexpr std::string_view kStagedExtension = "$$$";

}  // namespace pf::suite

#endif  // PF_SUITE_SUITE_FILES_H_
