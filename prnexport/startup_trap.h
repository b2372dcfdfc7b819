#ifndef PF_PRNEXPORT_STARTUP_TRAP_H_
#define PF_PRNEXPORT_STARTUP_TRAP_H_

#include "console/error_trap.h"

namespace pf::prnexport {

struct ProgramState;

// The error trap while CONFIG.DAT is read. A missing file (53) or one
// that ends too early (62): CONFIG.DAT is closed, the message line
// blanked (79 blanks from (25, 1)) and the program goes on to exitPath,
// back to PFMENU. A drive that is not ready (71): "Place data disk in
// drive, press any key to continue" at (25, 5), 400 Hz, a wait for any
// key, and the failed step again. Anything else ends the program with the
// two diagnostic lines.
class StartupTrap : public console::ErrorTrap {
 public:
  explicit StartupTrap(ProgramState& state) : state_(state) {}
  void handle(int errorNumber) override;

 private:
  ProgramState& state_;
};

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_STARTUP_TRAP_H_
