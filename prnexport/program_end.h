#ifndef PF_PRNEXPORT_EXIT_PATH_H_
#define PF_PRNEXPORT_EXIT_PATH_H_

namespace pf::prnexport {

struct ProgramState;

// The common end: Close on HISTORY.DAT and on PORT.DAT (statuses not
// looked at), every file still open closed, colours 15 on 0, and PFMENU
// started.
[[noreturn]] void exitPath(ProgramState& state);

// Closes every file the program still has open, without the trap, and
// discards an unfinished export file.
void closeOpenFiles(ProgramState& state);

// Closes the export file being written, if any, and removes it under its
// temporary name, without the trap: the file of the same symbol from an
// earlier export stays as it was.
void discardUnfinishedExport(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_EXIT_PATH_H_
