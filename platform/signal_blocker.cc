/*
 * The constructor blocks the signals that end or stop the program, keeping the previous mask; the
 * destructor puts that mask back.
 */
#include "platform/signal_blocker.h"

#include <initializer_list>

namespace pf::platform {

SignalBlocker::SignalBlocker() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&ending, signal);
  // The previous mask, not an empty one, is restored later, so signals that were already blocked
  // stay blocked.
  sigprocmask(SIG_BLOCK, &ending, &previous_);
}

SignalBlocker::~SignalBlocker() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace pf::platform
