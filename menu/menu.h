#ifndef PF_MENU_MENU_H_
#define PF_MENU_MENU_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace pf::menu {

inline constexpr std::string_view kMenuNotice =
    "Portfolio Series - Stock and Bond Management        Esc leaves the suite";

// One entry of the menu: what it is called, the program it starts ("" for
// leaving the suite) and the files of the current directory that program
// cannot do without.
struct Entry {
  std::string_view title;
  std::string_view program;
  std::vector<std::string_view> neededFiles;
};

// The entries in the order shown: 1 export price history (prnexport),
// 2 file information and backup (filescreen), 3 price charts (pfchart),
// 4 the portfolio, its prices and the suite's set-up (pfmain, which needs
// none of the suite's files: it makes them), 5 leave the suite. Their
// first letters differ.
const std::vector<Entry>& menuEntries();

// Of `names`, those that are not files of the current directory, in the
// order given.
std::vector<std::string> missingFiles(platform::FileService& files,
                                      const std::vector<std::string_view>& names);

// Whether a program of that name would be found to start.
using ProgramFinder = std::function<bool(const std::string& name)>;

// The menu program: shows PFMENU.SCR (or, when the current directory has
// none, a plain screen in its colours) with the notice line and the
// entries, and says on row 25 which data files of the suite are missing
// here, or `notice` when it is not empty. Keys: Up/Down (Home/End) move the
// highlight, Enter chooses it, a number or a first letter chooses that
// entry, Esc leaves. Choosing an entry whose program `findProgram` does not
// find, or whose needed files are missing, says so on row 25 with a beep
// and the menu stays. Otherwise row 25 is blanked and the program is
// started through the back end, replacing the menu; leaving blanks row 25
// and ends with status 0. Never returns.
[[noreturn]] void runMenu(platform::Machine& machine, const ProgramFinder& findProgram,
                          std::string_view notice = "");

}  // namespace pf::menu

#endif  // PF_MENU_MENU_H_
