#include "platform/terminal_guard.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pf::platform::terminal_guard {
namespace {

// Signals that end the program from outside; blocked while drawing.
constexpr int kGuardedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Faults of the program itself: the terminal is restored before the
// default action (a core dump) goes on.
constexpr int kFaultSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Everything the handler touches is prepared beforehand in plain storage.
struct Prepared {
  char restore[256];
  std::size_t restoreLength;
  char lastWords[512];
  std::size_t lastWordsLength;
  termios shellModes;
  int fd;
};
Prepared prepared{};
volatile sig_atomic_t armed = 0;

void writeAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t wrote = ::write(fd, bytes, length);
    if (wrote <= 0) return;
    bytes += wrote;
    length -= static_cast<std::size_t>(wrote);
  }
}

void restoreIfArmed() {
  if (!armed) return;
  armed = 0;
  writeAll(prepared.fd, prepared.restore, prepared.restoreLength);
  ::tcsetattr(prepared.fd, TCSANOW, &prepared.shellModes);
  writeAll(STDERR_FILENO, prepared.lastWords, prepared.lastWordsLength);
}

void onEndingSignal(int signalNumber) {
  restoreIfArmed();
  // SIGQUIT is how Ctrl-Break reaches a program from a terminal: it ends
  // the program as Ctrl-C does, without the core dump of its default.
  if (signalNumber == SIGQUIT) ::_exit(128 + SIGINT);
  ::signal(signalNumber, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);
}

std::size_t copyCut(char* to, std::size_t room, std::string_view from) {
  const std::size_t length = std::min(room, from.size());
  std::memcpy(to, from.data(), length);
  return length;
}

}  // namespace

void arm(int fd) {
  prepared.fd = fd;
  if (::tcgetattr(fd, &prepared.shellModes) != 0) return;
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kGuardedSignals) sigaddset(&action.sa_mask, s);
  for (int s : kGuardedSignals) ::sigaction(s, &action, nullptr);
  for (int s : kFaultSignals) ::sigaction(s, &action, nullptr);
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) std::atexit(restoreIfArmed);
  exitHookInstalled = true;
  armed = 1;
}

void setRestoreSequence(std::string_view bytes) {
  SignalBlock block;
  prepared.restoreLength = copyCut(prepared.restore, sizeof prepared.restore, bytes);
}

void setLastWords(std::string_view text) {
  SignalBlock block;
  prepared.lastWordsLength = copyCut(prepared.lastWords, sizeof prepared.lastWords - 1, text);
  if (prepared.lastWordsLength > 0) prepared.lastWords[prepared.lastWordsLength++] = '\n';
}

void disarm() { armed = 0; }

SignalBlock::SignalBlock() {
  sigset_t block;
  sigemptyset(&block);
  for (int s : kGuardedSignals) sigaddset(&block, s);
  ::sigprocmask(SIG_BLOCK, &block, &saved_);
}

SignalBlock::~SignalBlock() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace pf::platform::terminal_guard
