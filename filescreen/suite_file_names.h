#ifndef PF_FILESCREEN_SUITE_FILE_NAMES_H_
#define PF_FILESCREEN_SUITE_FILE_NAMES_H_

#include <array>
#include <string_view>

namespace pf::filescreen {

// The suite's data files, in the order they are backed up and restored.
inline constexpr std::array<std::string_view, 3> kDataFiles{"CONFIG.DAT", "PORT.DAT",
                                                            "HISTORY.DAT"};

// Every file of the suite that lives in its directory: the data files and
// the screen images.
inline constexpr std::array<std::string_view, 5> kSuiteFiles{
    "CONFIG.DAT", "PORT.DAT", "HISTORY.DAT", "STOCK11.SCR", "KVRFILES.SCR"};

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_SUITE_FILE_NAMES_H_
