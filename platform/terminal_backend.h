#ifndef PF_PLATFORM_TERMINAL_BACKEND_H_
#define PF_PLATFORM_TERMINAL_BACKEND_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace pf::platform {

// Where the 80x25 screen goes on a larger terminal.
enum class ScreenPlacement {
  kCentred,  // in the middle, the rest of the terminal blank
  // From the top left corner: the program uses the rest, with a text page
  // of terminalSize(), and reads scan::kResized after each resize.
  kWholeTerminal,
};

// The back end on a real terminal, through ncursesw: display memory drawn
// as code page 437 glyphs in the PC's colours, keys read as PC key texts,
// tones as the terminal bell, and the terminal restored on every end.
// A terminal larger than 80x25 shows the screen where `ScreenPlacement`
// says, placed again after each resize. A terminal smaller than 80x25
// shows a notice instead of the screen, and of the keys pressed meanwhile
// readKey hands on only the ways out (Esc, Ctrl-C, Ctrl-Break: pc_keys.h),
// so that a program can be left without enlarging the terminal.
class TerminalBackend : public Backend {
 public:
  // Takes over the terminal for `programName`. Writes one line to stderr
  // and exits, before anything is sent to the terminal, when standard
  // output is not a terminal (status 2), or when TERM is unset, names a
  // terminal without a terminfo entry, or one that cannot place the
  // cursor, such as TERM=dumb (status 1). Colours follow NO_COLOR and
  // PFSUITE_BRIGHT_BACKGROUND (terminal_style.h).
  static std::unique_ptr<TerminalBackend> start(
      std::string_view programName, ScreenPlacement placement = ScreenPlacement::kCentred);
  ~TerminalBackend() override;

  TerminalSize terminalSize() const override;
  bool colourCapable() const override;
  void present(const DisplayAdapter& display) override;
  void keepLastWords(std::string_view text) override;
  std::string readKey(bool wait) override;
  void tone(int hertz, int ticks) override;
  [[noreturn]] void startProgram(const std::string& name,
                                 std::span<const std::string> lastWords) override;
  [[noreturn]] void endProgram(int exitStatus, std::span<const std::string> lastWords) override;

 private:
  TerminalBackend();
  // Places the screen again and redraws it after the terminal changed
  // size, or shows the notice when it is now too small.
  void handleResize();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_TERMINAL_BACKEND_H_
