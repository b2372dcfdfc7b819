#ifndef PF_PRNEXPORT_PROGRAM_RUN_H_
#define PF_PRNEXPORT_PROGRAM_RUN_H_

namespace pf::prnexport {

struct ProgramState;

// The whole run of prnexport: the display-adapter test, CONFIG.DAT read
// under the start-up trap, the run-time trap put in force, HISTORY.DAT and
// PORT.DAT opened, then the main loop. Never returns: the program ends in
// exitPath (PFMENU), by starting pfmain when a record file is missing, or
// with a plain end after a fatal failure.
[[noreturn]] void runPrnexport(ProgramState& state);

// Opens HISTORY.DAT, then PORT.DAT, and returns only when both are open.
// A file that is missing or that cannot be named (statuses 11, 12, 35):
// "Files not found, check your configuration " on the message line, every
// file closed, and pfmain started. Any other failure: the fatal open line
// naming the file and the status, every file closed, and a plain end with
// kFatalExitStatus. Either way nothing stays open.
void openRecordFiles(ProgramState& state);

// Pass after pass: the selection screen on "STOCK11.SCR", then the export
// of the choice. Left only through exitPath or a fatal end.
[[noreturn]] void runMainLoop(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_PROGRAM_RUN_H_
