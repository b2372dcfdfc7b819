#ifndef PF_PRNEXPORT_EXIT_PATH_H_
#define PF_PRNEXPORT_EXIT_PATH_H_

namespace pf::prnexport {

struct ProgramState;

// The common end: Close on HISTORY.DAT and on PORT.DAT (statuses not
// looked at), every file still open closed, colours 15 on 0, and PFMENU
// started.
[[noreturn]] void exitPath(ProgramState& state);

// Closes every file the program still has open, without the trap.
void closeOpenFiles(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_EXIT_PATH_H_
