#ifndef PF_PRNEXPORT_STARTUP_H_
#define PF_PRNEXPORT_STARTUP_H_

namespace pf::prnexport {

struct ProgramState;

// The whole run of prnexport: the display-adapter test, CONFIG.DAT read
// under the start-up trap, the run-time trap put in force, HISTORY.DAT and
// PORT.DAT opened, then the main loop. Never returns: the program ends in
// exitPath (PFMENU), by starting pfmain when a record file is missing, or
// with a plain end after a fatal failure.
[[noreturn]] void runPrnexport(ProgramState& state);

// Start-up steps 6 to 9: opens both record files and judges the statuses.
// Status 11, 12 or 35: "Files not found, check your configuration " at
// (25, 5) in 12 on 0, a beep, files closed, and pfmain started. Any other
// non-zero status: the fatal open line at (25, 10), a beep, and a plain
// end.
void openRecordFiles(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_STARTUP_H_
