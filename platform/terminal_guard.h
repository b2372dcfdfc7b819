#ifndef PF_PLATFORM_TERMINAL_GUARD_H_
#define PF_PLATFORM_TERMINAL_GUARD_H_

#include <signal.h>

#include <string_view>

namespace pf::platform {

// Puts the terminal back as the shell had it when the program ends in any
// way but through its back end: by SIGINT, SIGTERM, SIGHUP or SIGQUIT, by a
// fault (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL), or by exit() - and
// leaves the message line readable.
//
// The handler only writes prepared bytes and restores the saved terminal
// modes (both safe in a signal handler), then lets the signal end the
// process as it would have (exit status 128 + signal in a shell). SIGQUIT,
// Ctrl-Break from a terminal, ends it as SIGINT does: status 130, no core. There is
// one guard per process; its functions are not for concurrent use.
namespace terminal_guard {

// Saves the terminal modes of `fd` and installs the handlers. Call before
// the terminal library takes the terminal over, so that the library does
// not install handlers of its own.
void arm(int fd);

// The bytes that undo the terminal library's set-up (leave the alternate
// screen, show the cursor, plain attributes). Longer sequences are cut.
void setRestoreSequence(std::string_view bytes);

// The text to leave on stderr when a signal ends the program, normally the
// message line. Longer texts are cut.
void setLastWords(std::string_view text);

// The program restores the terminal itself from now on; the handlers stay
// in place but only end the process.
void disarm();

// Blocks the guarded signals while the object lives, so that a signal
// never lands in the middle of an escape sequence being written.
class SignalBlock {
 public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace terminal_guard
}  // namespace pf::platform

#endif  // PF_PLATFORM_TERMINAL_GUARD_H_
