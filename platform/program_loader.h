#ifndef PF_PLATFORM_PROGRAM_LOADER_H_
#define PF_PLATFORM_PROGRAM_LOADER_H_

#include <optional>
#include <string>
#include <string_view>

namespace pf::platform {

// Finding and starting the suite's programs by name.
//
// A program is looked for in `ownDirectory` (the directory of the running
// executable) and then in each directory of `searchPath` (PATH syntax).
// Empty, "." and relative entries of `searchPath` are skipped: the current
// directory is where the data lives, never where programs are run from. In
// each directory the name is tried as given and then in lower case, since
// the suite names its programs in DOS fashion ("PFMENU"). A name holding
// "/" or nothing is never found. Returns the path of the first executable
// regular file, or null.
std::optional<std::string> findProgram(std::string_view name, std::string_view ownDirectory,
                                       std::string_view searchPath);

// The directory of the running executable; "" when it cannot be told.
std::string runningProgramDirectory();

// Replaces the running program with the program `name`, found by
// findProgram next to the running executable and on PATH, with `name` as
// its argv[0]. When it is not found or cannot be started, hands a one-line
// notice naming it to the start-failure handler when one is set, and
// otherwise (or when the handler returns) writes the notice to stderr and
// exits with status 0.
[[noreturn]] void replaceWithProgram(const std::string& name);

// What replaceWithProgram does instead of ending when the program cannot be
// found or started: a program with somewhere to go back to (the menu) sets
// a handler that does not return. nullptr puts the plain end back.
using StartFailureHandler = void (*)(const std::string& notice);
void setStartFailureHandler(StartFailureHandler handler);

}  // namespace pf::platform

#endif  // PF_PLATFORM_PROGRAM_LOADER_H_
