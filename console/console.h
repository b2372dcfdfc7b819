#ifndef PF_CONSOLE_CONSOLE_H_
#define PF_CONSOLE_CONSOLE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/error_trap.h"
#include "platform/machine.h"
#include "platform/pc_keys.h"

namespace pf::console {

// The row of messages and prompts: the last of the 80x25 screen, and of
// a larger page a program asked for (Console::messageRow).
inline constexpr int kMessageRow = 25;
inline constexpr int kMessageFrequency = 500;

// Keys that end a program wherever it reads the keyboard (pc_keys.h).
using platform::kCtrlBackslash;
using platform::kCtrlBreak;
using platform::kCtrlC;
// The exit status of a program ended by one of them (128 + SIGINT).
inline constexpr int kInterruptedStatus = 130;

// The suite's menu program, which every other program returns to.
inline constexpr std::string_view kMenuProgram = "PFMENU";

// What a program leaves on the message line when it returns to the menu.
enum class LeftMessage {
  kKept,    // the line as it is, readable on the terminal
  kBlanked  // the whole row blanked in black on black: nothing of the program's talk
};

// The notice line both programs write at (23, 3) in yellow on blue.
inline constexpr std::string_view kNoticeText =
    "Portfolio Series - Stock and Bond Management     Esc returns to the menu";

// How much of the message line clearMessageLine blanks.
enum class MessageLineSpan {
  kTo79,     // columns 1-79; column 80 keeps its cell
  kWholeRow  // columns 1-80, as a program leaves the line when it ends
};

// What waitKey does with the cursor.
enum class KeyCursor {
  kAsItIs,           // left as it is
  kHideAfter,        // hidden once the key has come
  kShowWhileWaiting  // shown during the wait, hidden once the key has come
};

// One cell of the message line as a person sees it.
struct ShownCell {
  std::uint8_t character = ' ';
  platform::ShownColours colours;
};
// The whole message line, column 1 first.
using MessageLineCells = std::array<ShownCell, platform::kColumns>;

// A trap that reports the failure and ends the program; in force until a
// program puts its own trap in place.
class EndingTrap : public ErrorTrap {
 public:
  explicit EndingTrap(class Console& console) : console_(console) {}
  void handle(int errorNumber) override;

 private:
  class Console& console_;
};

// The console layer both programs draw and read keys through: screen-image
// files, the primitives that write in colour at the cursor, the beep, the
// keyboard, and the message line. All writes go to display memory; the
// back end shows it whenever the program beeps or looks for a key.
class Console {
 public:
  Console(platform::Machine& machine, std::string notice = std::string(kNoticeText));
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  platform::Machine& machine() { return machine_; }

  // The segment showScreen copies images to (the display-adapter test's
  // result); B800h until the program sets it.
  void setDisplaySegment(std::uint16_t segment) { displaySegment_ = segment; }
  std::uint16_t displaySegment() const { return displaySegment_; }

  // The error trap in force. The console does not own it. REQUIRES: `trap`
  // outlives its time in force.
  void setTrap(ErrorTrap& trap) { trap_ = &trap; }
  ErrorTrap& trap() { return *trap_; }
  // Performs a file or device operation on `subject` (the file or device
  // it works on) under the trap in force.
  template <typename Operation>
  void perform(std::string_view subject, Operation&& operation) {
    if (subject_ != subject) subject_.assign(subject);  // one file, written line by line
    performTrapped(*trap_, std::forward<Operation>(operation));
  }
  // The file or device of the operation performed last, so that a trap can
  // say what failed.
  const std::string& subject() const { return subject_; }

  // Shows the screen-image file `fileName` (looked up in the current
  // directory) with the video switched off while it is copied, then the
  // notice line at (23, 3) in 14 on 1 with a line end. A file that cannot
  // be read or is no screen image goes to the trap in force.
  void showScreen(std::string_view fileName);

  // Foreground 0-31 (16 + n blinks), background 0-15; one left out stays.
  void setTextColor(std::optional<int> foreground, std::optional<int> background = std::nullopt);
  // Row 1-25, column 1-80; what is left out stays.
  void moveCursor(std::optional<int> row, std::optional<int> column = std::nullopt,
                  std::optional<bool> visible = std::nullopt);
  // Writes code page 437 `text` at the cursor in the current colours and
  // advances the cursor; with `lineEnd` the cursor then goes to column 1
  // of the next row. Text that ends at column 80 of row 25 without a line
  // end does not scroll the screen; more text, or a line end, on row 25
  // scrolls it up a row.
  void writeText(std::string_view text, bool lineEnd);
  // A tone of `hertz` for 2 clock ticks, after the screen is brought up to
  // date.
  void alertBeep(int hertz);
  // The next key as text (0 and the scan code for an extended key), or ""
  // at once when none is waiting; nothing is echoed. Ctrl-C and Ctrl-Break
  // are not returned: they end the program with kInterruptedStatus.
  std::string pollKey();
  // Like pollKey, but waits (taking no processor time) until a key comes;
  // the cursor is treated as `cursor` says.
  std::string waitKey(KeyCursor cursor = KeyCursor::kAsItIs);
  // Waits for a key and discards it.
  void waitAnyKey();
  // The message line: row 25, or the last row of a larger page
  // (platform::DisplayAdapter::setTextSize). Its first 80 columns are
  // what the functions below blank, keep and read.
  int messageRow() const;
  // Blanks at (25, 1) in the current colours, over the columns `span`
  // names; the cursor is left after the blanks.
  void clearMessageLine(MessageLineSpan span = MessageLineSpan::kTo79);
  // The message line's cells, so that a caller can put it back after
  // drawing over it (a new screen image).
  MessageLineCells messageLine() const;
  // Writes `line` over the message line, each cell in the colours it
  // showed; the cursor and the current colours stay as they are.
  void putMessageLine(const MessageLineCells& line);
  // The message line's text in UTF-8 without leading or trailing blanks:
  // what a person should still read when the program ends.
  std::string messageLineText() const;

  // The message-line sequence: colours, cursor to (25, column), the text,
  // a beep at 500 Hz, and for a message to acknowledge a wait for any key
  // and the message line cleared in the message's colours.
  void showMessage(int foreground, int background, int column, std::string_view text,
                   bool acknowledge);

  int foreground() const { return foreground_; }
  int background() const { return background_; }

  // Ends the program and starts `name`. Whatever the message line shows is
  // left readable on the terminal.
  [[noreturn]] void startProgram(const std::string& name);
  // Ends the program and starts the menu program, kMenuProgram, with the
  // message line as `left` says.
  [[noreturn]] void returnToMenu(LeftMessage left);
  // Ends the program with `exitStatus`, leaving the message line and
  // `diagnosticLines` readable on the terminal.
  [[noreturn]] void endProgram(int exitStatus, std::vector<std::string> diagnosticLines = {});

  // Brings the screen up to date and hands the back end the message line
  // to leave readable should a signal end the program. Reading a key does
  // this; a program that works a while without reading one calls it to
  // show what it is doing.
  void present();

 private:
  // Ends the program when `key` is Ctrl-C or Ctrl-Break; returns `key`.
  std::string endOnBreak(std::string key);
  std::vector<std::string> lastWords(std::vector<std::string> diagnosticLines) const;
  void newLine();
  void putCharacter(std::uint8_t character);

  platform::Machine& machine_;
  std::string notice_;
  std::uint16_t displaySegment_ = 0xB800;
  EndingTrap endingTrap_{*this};
  ErrorTrap* trap_ = &endingTrap_;
  std::string subject_;
  int foreground_ = 7;
  int background_ = 0;
  bool wrapPending_ = false;  // a character was written in column 80
  // The display's generation when the message line was last handed over.
  std::optional<std::uint64_t> keptGeneration_;
};

}  // namespace pf::console

#endif  // PF_CONSOLE_CONSOLE_H_
