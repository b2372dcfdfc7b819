#ifndef PF_PLATFORM_SIGNAL_BLOCKER_H_
#define PF_PLATFORM_SIGNAL_BLOCKER_H_

#include <signal.h>

namespace pf::platform {

// Holds back the signals that end a program (SIGINT, SIGQUIT, SIGTERM,
// SIGHUP) or stop it from the keyboard (SIGTSTP) for as long as it lives, around a few steps that
// must not be cut in two, such as renaming a set of files into place. A signal that arrives
// meanwhile stays pending and acts as usual once the blocker is gone. SIGKILL cannot be held back;
// what it cuts short is for the next start to finish.
class SignalBlocker {
 public:
  SignalBlocker();
  ~SignalBlocker();
  SignalBlocker(const SignalBlocker&) = delete;
  SignalBlocker& operator=(const SignalBlocker&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_SIGNAL_BLOCKER_H_
