#ifndef PF_PLATFORM_BACKEND_H_
#define PF_PLATFORM_BACKEND_H_

#include <span>
#include <string>
#include <string_view>

#include "platform/display_adapter.h"

namespace pf::platform {

// What the stand-in PC needs from the world around it: a screen to show
// display memory on, a keyboard, a speaker, and the means to end the
// program or hand over to another one. The terminal back end serves a
// real terminal; the headless one serves tests.
struct TerminalSize {
  int columns = kColumns;
  int rows = kRows;
  bool operator==(const TerminalSize&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The cells the screen has room for: 80x25 unless the back end serves a
  // program that draws on the whole of a larger terminal, which then sizes
  // its text page (DisplayAdapter::setTextSize) to it.
  virtual TerminalSize terminalSize() const { return {}; }

  // Whether the screen can show colour; decides the equipment byte.
  virtual bool colourCapable() const = 0;

  // Shows what changed in `display` since the last call (cells, cursor).
  // While the adapter's video is off nothing new is shown.
  virtual void present(const DisplayAdapter& display) = 0;

  // The next key as a PC key text: one character for an ordinary key, or
  // character 0 and the scan code for an extended key; "" when no key is
  // waiting. With `wait` the call may block (without using the CPU) until a
  // key arrives; without it, it returns at once.
  virtual std::string readKey(bool wait) = 0;

  // A tone of `hertz` for `ticks` ticks of the PC clock (18.2 a second).
  // Never blocks for long.
  virtual void tone(int hertz, int ticks) = 0;

  // Keeps `text` (UTF-8) to leave readable should a signal end the program
  // before it ends through this back end; the console keeps its message
  // line here. A back end that no signal ends may ignore it.
  virtual void keepLastWords(std::string_view text) { (void)text; }

  // Restores the terminal, leaves `lastWords` readable (the message line
  // and diagnostic lines a person may still need) and replaces the running
  // program with the program `name`. When no such program is found, ends
  // with a one-line notice naming it and exit status 0.
  [[noreturn]] virtual void startProgram(const std::string& name,
                                         std::span<const std::string> lastWords) = 0;

  // Restores the terminal, leaves `lastWords` readable and ends the
  // program with `exitStatus`.
  [[noreturn]] virtual void endProgram(int exitStatus, std::span<const std::string> lastWords) = 0;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_BACKEND_H_
