#ifndef PF_FILESCREEN_MESSAGE_LINE_H_
#define PF_FILESCREEN_MESSAGE_LINE_H_

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace pf::filescreen {

// Where the file operations talk to the user: row 25, texts from column 5,
// never column 80 (which the console's clearing leaves alone).
inline constexpr int kMessageColumn = 5;
inline constexpr std::size_t kMessageRoom = 75;  // columns 5-79

struct Colours {
  int foreground;
  int background;
};
inline constexpr Colours kPromptColours{15, 0};  // bright white on black
inline constexpr Colours kResultColours{10, 0};  // light green on black
inline constexpr Colours kErrorColours{12, 0};   // light red on black
inline constexpr int kDiskPromptFrequency = 400;

// Prompts, questions, results and errors of the file operations on the
// message line. Every text replaces the whole line (columns 1-79) and is
// cut to the room there.
class MessageLine {
 public:
  explicit MessageLine(console::Console& console) : console_(console) {}

  // Shows `text` and returns at once; no tone.
  void show(std::string_view text, Colours colours = kPromptColours);
  // Shows `text` on the terminal at once, for a wait without keys.
  void showNow(std::string_view text);
  // A result to acknowledge: shown, then any key, then the line cleared.
  void result(std::string_view text);
  // An error: light red on black, a 500 Hz tone, any key, the line cleared.
  void error(std::string_view text);
  // A yes/no question: true for Y, false for N or Esc; other keys are
  // ignored.
  bool confirm(std::string_view question);
  // The disk prompt for a drive that is not ready, with a 400 Hz tone:
  // true when the user pressed a key to go on, false for Esc.
  bool askForDisk();
  // Lets the user type a text after `prompt`, starting from `initial`.
  // Backspace takes back a character, Enter accepts, Esc gives up
  // (nullopt). A printable key typed first replaces `initial` whole.
  // Only printable ASCII is taken, up to `maximum` characters; a key past
  // them beeps and is not taken. A text longer than the room on the line
  // shows its end after "...".
  std::optional<std::string> edit(std::string_view prompt, std::string_view initial,
                                  std::size_t maximum);

 private:
  void acknowledge(std::string_view text, Colours colours, bool beep);

  console::Console& console_;
};

// `path` cut to at most `room` characters by dropping its front, marked
// with "...", so that its last names stay readable.
std::string fitPath(std::string_view path, std::size_t room);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_MESSAGE_LINE_H_
