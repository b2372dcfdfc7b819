#ifndef PF_PLATFORM_TERMINAL_CHECK_H_
#define PF_PLATFORM_TERMINAL_CHECK_H_

#include <string>
#include <string_view>

namespace pf::platform {

// Why the terminal named by `type` (the value of TERM, null when unset)
// cannot show a full screen, as one line for `programName` to leave on
// stderr, saying what is needed and how to get it; "" when it can. A
// terminal can when it has a terminfo entry that places the cursor
// anywhere (TERM=dumb does not). Only reads the terminfo database:
// nothing is sent to the terminal. Kept apart from the back end because
// <term.h> defines the capability names (`tone`, `lines`) as macros.
std::string unusableTerminal(std::string_view programName, const char* type);

}  // namespace pf::platform

#endif  // PF_PLATFORM_TERMINAL_CHECK_H_
