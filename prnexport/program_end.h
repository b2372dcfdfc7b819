#ifndef PF_PRNEXPORT_PROGRAM_END_H_
#define PF_PRNEXPORT_PROGRAM_END_H_

#include <string>

namespace pf::prnexport {

struct ProgramState;

// The exit status of every end after a failure the program cannot go on
// from.
inline constexpr int kFatalExitStatus = 1;

// The common end: Close on HISTORY.DAT and on PORT.DAT (statuses not
// looked at), every file still open closed, colours 15 on 0, and PFMENU
// started.
[[noreturn]] void exitPath(ProgramState& state);

// Closes every file the program still has open, without the trap, and
// discards an unfinished export file.
void closeOpenFiles(ProgramState& state);

// Closes the export files not yet renamed, the one being written and the
// one written whole but not yet durable, and removes them under their
// temporary names, without the trap: the files of those symbols from an
// earlier export stay as they were.
void discardUnfinishedExport(ProgramState& state);

// The first diagnostic line: "DEVICE  = ", the device number 0, then from
// the next 14-column stop what failed, e.g. the DOS path of the file:
// "DEVICE  =  0  C:\CHARTS\IBM.PRN".
std::string deviceLine(const std::string& device);
// The second: "ERROR # = " and the number, e.g. "ERROR # =  76 ".
std::string errorLine(int errorNumber);

// The fatal end: writes both lines at the cursor in the colours in force,
// discards an unfinished export file, and ends the program with
// kFatalExitStatus; no other program is started. The lines stay readable
// after the terminal is restored.
[[noreturn]] void endWithDiagnostics(ProgramState& state, int errorNumber);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_PROGRAM_END_H_
