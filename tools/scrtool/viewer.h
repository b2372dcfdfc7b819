#ifndef PF_TOOLS_SCRTOOL_VIEWER_H_
#define PF_TOOLS_SCRTOOL_VIEWER_H_

#include <string>

namespace pf::scrtool {

// Shows the screen-image file `path` on the terminal the way the programs
// show it (showScreen, notice line included) and writes the codes of each
// key pressed on the message line; Esc ends. Does not return.
[[noreturn]] void viewScreen(const std::string& path);

}  // namespace pf::scrtool

#endif  // PF_TOOLS_SCRTOOL_VIEWER_H_
