#ifndef PF_PRNEXPORT_MAIN_LOOP_H_
#define PF_PRNEXPORT_MAIN_LOOP_H_

namespace pf::prnexport {

struct ProgramState;

// Pass after pass: the selection screen on "STOCK11.SCR", then the export
// of the choice. Left only through exitPath or a fatal end.
[[noreturn]] void runMainLoop(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_MAIN_LOOP_H_
