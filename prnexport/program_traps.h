#ifndef PF_PRNEXPORT_ERROR_TRAP_H_
#define PF_PRNEXPORT_ERROR_TRAP_H_

#include "console/error_trap.h"

namespace pf::prnexport {

struct ProgramState;

// The run-time error trap, in force from the end of reading CONFIG.DAT to
// the end of the program. A printer fault (25), a printer out of paper
// (27) or a drive that is not ready (71) is prompted for at (25, 5) in the
// colours in force, with a 400 Hz tone and a wait for any key, and the
// failed operation is then performed again; the prompt is not cleared.
// Any other number ends the program with the two diagnostic lines.
class RunTimeErrorTrap : public console::ErrorTrap {
 public:
  explicit RunTimeErrorTrap(ProgramState& state) : state_(state) {}
  void handle(int errorNumber) override;

 private:
  ProgramState& state_;
};

// Writes `prompt` at (25, 5) in the colours in force, sounds 400 Hz and
// waits for any key; the prompt stays.
void promptAndWait(ProgramState& state, const char* prompt);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_ERROR_TRAP_H_
