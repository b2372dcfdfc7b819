#ifndef PF_FILESCREEN_FILE_SCREEN_H_
#define PF_FILESCREEN_FILE_SCREEN_H_

#include <string>

#include "platform/dos_interrupts.h"
#include "platform/machine.h"

namespace pf::filescreen {

// The list of logical drives shown for `driveCount`: "A:" for 1 up to
// "A: B: C: D: E: F: G:" for 7, and "UNABLE TO DETERMINE" for any other
// count.
std::string driveListText(int driveCount);

// The program: shows KVRFILES.SCR with the notice line, the drive list at
// (17, 43) and the current directory at (18, 43) (its first 35
// characters), offers the file operations, and ends by blanking row 25 in
// black on black and starting PFMENU. There is no error trap: a step that
// fails (above all a screen image that cannot be shown) ends the program
// there, reported by the console, and PFMENU is not started. Never
// returns.
[[noreturn]] void runFileScreen(platform::Machine& machine, platform::InterruptService& dos);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_FILE_SCREEN_H_
