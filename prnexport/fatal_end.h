#ifndef PF_PRNEXPORT_FATAL_END_H_
#define PF_PRNEXPORT_FATAL_END_H_

#include <string>

namespace pf::prnexport {

struct ProgramState;

// The exit status of every end after a failure the program cannot go on
// from.
inline constexpr int kFatalExitStatus = 1;

// The first diagnostic line: "DEVICE  = ", the device number 0, then from
// column 15 (the next 14-column stop) what failed, e.g. the DOS path of
// the file: "DEVICE  =  0  C:\CHARTS\IBM.PRN".
std::string deviceLine(const std::string& device);
// The second: "ERROR # = " and the number, e.g. "ERROR # =  76 ".
std::string errorLine(int errorNumber);

// Writes both lines at the cursor in the colours in force, each with a
// line end, discards an unfinished export file, and ends the program with
// kFatalExitStatus; no other program is started. The lines stay readable
// after the terminal is restored.
[[noreturn]] void endWithDiagnostics(ProgramState& state, int errorNumber);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_FATAL_END_H_
