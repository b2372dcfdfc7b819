#ifndef PF_SUITE_SUITE_FILES_H_
#define PF_SUITE_SUITE_FILES_H_

#include <array>
#include <string_view>

namespace pf::suite {

// The suite's data files by name.
inline constexpr std::string_view kConfigurationFile = "CONFIG.DAT";
inline constexpr std::string_view kPositionsFile = "PORT.DAT";
inline constexpr std::string_view kHistoryFile = "HISTORY.DAT";

// The suite's data files, in the order they are backed up and restored.
inline constexpr std::array<std::string_view, 3> kDataFiles{kConfigurationFile, kPositionsFile,
                                                            kHistoryFile};

// The data files that are record files (the rest of kDataFiles, CONFIG.DAT,
// is text).
inline constexpr std::array<std::string_view, 2> kRecordFiles{kPositionsFile, kHistoryFile};

// Every file of the suite that lives in its directory: the data files and
// the screen images.
inline constexpr std::array<std::string_view, 5> kSuiteFiles{
    "CONFIG.DAT", "PORT.DAT", "HISTORY.DAT", "STOCK11.SCR", "KVRFILES.SCR"};

// The screen images of the suite's programs, which a new suite gets
// copies of.
inline constexpr std::array<std::string_view, 4> kScreenImages{"STOCK11.SCR", "KVRFILES.SCR",
                                                               "PFMENU.SCR", "PFMAIN.SCR"};

// The extension of the copies a backup or a restore writes before it
// renames them into place ("PORT~q3ZkA9.$$$").
inline constexpr std::string_view kStagedExtension = "$$$";

}  // namespace pf::suite

#endif  // PF_SUITE_SUITE_FILES_H_
