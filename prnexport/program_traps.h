#ifndef PF_PRNEXPORT_PROGRAM_TRAPS_H_
#define PF_PRNEXPORT_PROGRAM_TRAPS_H_

#include "console/error_trap.h"

namespace pf::prnexport {

struct ProgramState;

// The error trap while CONFIG.DAT is read. A missing file (53) or one
// that ends too early (62): CONFIG.DAT is closed, the message line
// blanked and the program goes on to exitPath, back to PFMENU. A drive
// that is not ready (71): a prompt (promptAndWait) and the failed step
// again. Anything else ends the program with the two diagnostic lines.
class StartupTrap : public console::ErrorTrap {
 public:
  explicit StartupTrap(ProgramState& state) : state_(state) {}
  void handle(int errorNumber) override;

 private:
  ProgramState& state_;
};

// The run-time error trap, in force from the end of reading CONFIG.DAT to
// the end of the program. A printer fault (25), a printer out of paper
// (27) or a drive that is not ready (71) is prompted for (promptAndWait)
// and the failed operation is then performed again. Any other number ends
// the program with the two diagnostic lines.
class RunTimeErrorTrap : public console::ErrorTrap {
 public:
  explicit RunTimeErrorTrap(ProgramState& state) : state_(state) {}
  void handle(int errorNumber) override;

 private:
  ProgramState& state_;
};

// Shows `prompt` on the message line in the colours in force with a tone,
// and returns after the user's next key; the prompt stays.
void promptAndWait(ProgramState& state, const char* prompt);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_PROGRAM_TRAPS_H_
