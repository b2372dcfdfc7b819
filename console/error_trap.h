#ifndef PF_CONSOLE_ERROR_TRAP_H_
#define PF_CONSOLE_ERROR_TRAP_H_

#include "platform/error_numbers.h"

namespace pf::console {

// The error trap in force: every file, device and console operation that
// fails hands its error number here instead of going on.
class ErrorTrap {
 public:
  virtual ~ErrorTrap() = default;
  // Called with the error number of a failed operation. Returning means
  // "perform the failed operation again"; a trap that gives up ends the
  // program and does not return.
  virtual void handle(int errorNumber) = 0;
};

// Performs `operation` (returning an ErrorNumber) until it succeeds,
// handing each failure to `trap`.
template <typename Operation>
void performTrapped(ErrorTrap& trap, Operation&& operation) {
  for (;;) {
    const int error = operation();
    if (error == platform::kNoError) return;
    trap.handle(error);
  }
}

}  // namespace pf::console

#endif  // PF_CONSOLE_ERROR_TRAP_H_
