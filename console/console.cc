/*
 * Implements the console layer over a platform::Machine. Text goes into display memory through
 * putCharacter, with the wrap at the last column put off until the next character, and the back
 * end shows that memory only when present runs, which every beep and key read calls first. Screen
 * images and other file work run under the error trap in force, with the subject named so that the
 * trap's message says what failed. Key reads turn Ctrl-C and Ctrl-Break into the end of the
 * program, and every way of ending hands the back end the message line, in UTF-8, as last words.
 */
#include "console/console.h"

#include <algorithm>
#include <cstdlib>

#include "console/screen_image.h"
#include "platform/cp437.h"

namespace pf::console {

namespace {
// The length of the beep in clock ticks, as passed to the back end's tone.
constexpr int kBeepTicks = 2;
// The mode-control values written around an image copy: the first keeps video off while memory is
// filled, and the second switches it back on with blinking.
constexpr std::uint8_t kVideoOffForCopy = 0x01;
constexpr std::uint8_t kVideoOnBlink = 0x29;
}  // namespace

// Builds "SUBJECT: description (error N)" from the subject of the operation performed last, and
// ends with status 1. A missing STOCK11.SCR gives "STOCK11.SCR: file not found (error 53)".
void EndingTrap::handle(int errorNumber) {
  console_.endProgram(
      1, {console_.subject() + ": " + std::string(platform::describeError(errorNumber)) +
          " (error " + std::to_string(errorNumber) + ")"});
}

Console::Console(platform::Machine& machine, std::string notice)
    : machine_(machine), notice_(std::move(notice)) {}

void Console::showScreen(std::string_view fileName) {
  auto& display = machine_.display;
  // The video goes off before the file is read. An image that fails leaves through the trap with
  // the video still off, and the tests check that.
  display.writePort(platform::kModeControlPort, kVideoOffForCopy);
  std::string file;
  std::string_view image;
  // The display memory behind the segment in force bounds both how much is read and which image
  // lengths are accepted, so a length one adapter holds can be refused on the other.
  const std::size_t memoryBytes = platform::displayMemoryBytes(displaySegment_);
  perform(fileName, [&] {
    subject_.assign(fileName);
    if (auto e = readScreenImageFile(machine_.files, fileName, file, memoryBytes)) return e;
    ScreenImageHeader header;
    const auto e = parseScreenImage(file, header, image, memoryBytes);
    // Only an oversized length earns the explanation; a missing marker also gives kBadFileMode but
    // keeps the bare name. With colour memory of N bytes and a header length of N+1, the subject
    // becomes "LONG.SCR: an image of N+1 bytes, more than the N of display memory".
    if (e == platform::kBadFileMode && header.length > memoryBytes) {
      // The trap names the subject: say why the image is refused.
      subject_ += ": an image of " + std::to_string(header.length) + " bytes, more than the " +
                  std::to_string(memoryBytes) + " of display memory";
    }
    return e;
  });
  // The image goes to offset 0 of the segment whatever segment and offset its header named, so it
  // always lands at the top left.
  display.copyToMemory(displaySegment_, 0,
                       {reinterpret_cast<const std::uint8_t*>(image.data()), image.size()});
  display.writePort(platform::kModeControlPort, kVideoOnBlink);
  // The notice is written in yellow (14) on blue (1) from (23, 3); its line end leaves the cursor
  // at (24, 1).
  setTextColor(14, 1);
  moveCursor(23, 3);
  writeText(notice_, true);
}

void Console::setTextColor(std::optional<int> foreground, std::optional<int> background) {
  // Out-of-range colours are clamped rather than refused: a foreground of 40 becomes 31 and a
  // background of -3 becomes 0.
  if (foreground) foreground_ = std::clamp(*foreground, 0, 31);
  if (background) background_ = std::clamp(*background, 0, 15);
}

void Console::moveCursor(std::optional<int> row, std::optional<int> column,
                         std::optional<bool> visible) {
  auto& cursor = machine_.display.cursor;
  // The cursor is clamped to the page in force, so moveCursor(99, 999) on a 120x40 page lands at
  // (40, 120).
  if (row) cursor.row = std::clamp(*row, 1, machine_.display.rows());
  if (column) cursor.column = std::clamp(*column, 1, machine_.display.columns());
  if (visible) cursor.visible = *visible;
  // An explicit move cancels a pending wrap, so the next character lands where it was asked for
  // and not on the following row.
  if (row || column) wrapPending_ = false;
}

void Console::newLine() {
  auto& cursor = machine_.display.cursor;
  wrapPending_ = false;
  cursor.column = 1;
  // On the last row a line end scrolls instead. The new bottom row takes the low three bits of the
  // background, with foreground 7: background 12 gives attribute 0x47.
  if (cursor.row < machine_.display.rows()) {
    ++cursor.row;
  } else {
    machine_.display.scrollUp(static_cast<std::uint8_t>((background_ & 0x07) << 4 | 0x07));
  }
}

void Console::putCharacter(std::uint8_t character) {
  auto& cursor = machine_.display.cursor;
  // A character written in the last column only sets wrapPending_, so text that ends at column 80
  // of the last row does not scroll. The scroll comes with the next character or a line end.
  if (wrapPending_) newLine();
  machine_.display.putCharacter(cursor.row, cursor.column, character, foreground_, background_);
  if (cursor.column < machine_.display.columns()) {
    ++cursor.column;
  } else {
    wrapPending_ = true;
  }
}

void Console::writeText(std::string_view text, bool lineEnd) {
  // Reading through unsigned char keeps code page 437 bytes above 127, such as 0x84, intact on
  // their way to uint8_t.
  for (unsigned char c : text) putCharacter(c);
  if (lineEnd) newLine();
}

void Console::present() {
  const auto& display = machine_.display;
  machine_.backend.present(display);
  // Only what is on show counts, and the line changes far less often than
  // keys are read.
  if (!display.videoEnabled() || keptGeneration_ == display.generation()) return;
  keptGeneration_ = display.generation();
  machine_.backend.keepLastWords(messageLineText());
}

void Console::alertBeep(int hertz) {
  // The screen is brought up to date first, so it is current while the tone plays.
  present();
  machine_.backend.tone(hertz, kBeepTicks);
}

std::string Console::pollKey() {
  present();
  // A poll that finds no key passes "" through endOnBreak unchanged.
  return endOnBreak(machine_.backend.readKey(false));
}

std::string Console::waitKey(KeyCursor cursor) {
  if (cursor == KeyCursor::kShowWhileWaiting) moveCursor(std::nullopt, std::nullopt, true);
  present();
  std::string key;
  // The back end blocks in the operating system, but its contract lets it
  // come back empty-handed; the wait goes on until there is a key.
  while (key.empty()) key = machine_.backend.readKey(true);
  key = endOnBreak(std::move(key));
  // kHideAfter and kShowWhileWaiting both hide the cursor once the key has come; only kAsItIs
  // leaves its visibility alone.
  if (cursor != KeyCursor::kAsItIs) moveCursor(std::nullopt, std::nullopt, false);
  return key;
}

void Console::waitAnyKey() { waitKey(); }

std::string Console::endOnBreak(std::string key) {
  // Only Ctrl-C gets its own words; Ctrl-backslash and Ctrl-Break both report Ctrl-Break.
  if (key == kCtrlC || key == kCtrlBackslash || key == kCtrlBreak) {
    endProgram(kInterruptedStatus, {key == kCtrlC ? "Ended by Ctrl-C." : "Ended by Ctrl-Break."});
  }
  return key;
}

int Console::messageRow() const { return machine_.display.rows(); }

void Console::clearMessageLine(MessageLineSpan span) {
  // kTo79 writes 79 blanks and leaves column 80 as it was. kWholeRow writes 80 blanks, which sets
  // wrapPending_ but does not scroll, because no character follows.
  const int columns =
      span == MessageLineSpan::kWholeRow ? platform::kColumns : platform::kColumns - 1;
  moveCursor(messageRow(), 1);
  writeText(std::string(columns, ' '), false);
}

void Console::showMessage(int foreground, int background, int column, std::string_view text,
                          bool acknowledge) {
  setTextColor(foreground, background);
  moveCursor(messageRow(), column);
  writeText(text, false);
  alertBeep(kMessageFrequency);
  if (!acknowledge) return;
  waitAnyKey();
  clearMessageLine();
}

MessageLineCells Console::messageLine() const {
  const auto& display = machine_.display;
  MessageLineCells line;
  for (int column = 1; column <= platform::kColumns; ++column) {
    // The cells keep the colours as shown, with blink and bright backgrounds already resolved, so
    // putMessageLine can put them back as they looked.
    line[column - 1] = {display.cell(messageRow(), column).character,
                        display.shown(messageRow(), column)};
  }
  return line;
}

void Console::putMessageLine(const MessageLineCells& line) {
  for (int column = 1; column <= platform::kColumns; ++column) {
    const ShownCell& cell = line[column - 1];
    // Blink returns as foreground + 16, the encoding setTextColor uses: a cell shown as 14
    // blinking on 12 is written back as 30 on 12.
    machine_.display.putCharacter(messageRow(), column, cell.character,
                                  cell.colours.foreground + (cell.colours.blink ? 16 : 0),
                                  cell.colours.background);
  }
}

std::string Console::messageLineText() const {
  std::string message;
  for (int column = 1; column <= platform::kColumns; ++column) {
    message += static_cast<char>(machine_.display.cell(messageRow(), column).character);
  }
  // The length 2 makes the NUL in " \0" count, so cells holding 0 are trimmed like blanks. A row
  // that is all blanks or NULs gives "".
  const auto end = message.find_last_not_of(" \0", std::string::npos, 2);
  if (end == std::string::npos) return "";
  const auto start = message.find_first_not_of(" \0", 0, 2);
  // The line is converted to UTF-8, so 0x84 reads as "ä" on the terminal.
  return platform::cp437ToUtf8(message.substr(start, end - start + 1));
}

std::vector<std::string> Console::lastWords(std::vector<std::string> diagnosticLines) const {
  std::vector<std::string> words;
  // An empty message line adds nothing, so the diagnostic lines then stand alone.
  if (std::string message = messageLineText(); !message.empty()) words.push_back(message);
  for (auto& line : diagnosticLines) words.push_back(platform::cp437ToUtf8(line));
  return words;
}

void Console::startProgram(const std::string& name) {
  present();
  machine_.backend.startProgram(name, lastWords({}));
  std::abort();  // a back end's startProgram does not return
}

void Console::returnToMenu(LeftMessage left) {
  if (left == LeftMessage::kBlanked) {
    // The colours are set first because clearMessageLine blanks in the current colours.
    setTextColor(0, 0);
    clearMessageLine(MessageLineSpan::kWholeRow);
  }
  startProgram(std::string(kMenuProgram));
}

void Console::endProgram(int exitStatus, std::vector<std::string> diagnosticLines) {
  present();
  machine_.backend.endProgram(exitStatus, lastWords(std::move(diagnosticLines)));
  std::abort();  // a back end's endProgram does not return
}

}  // namespace pf::console
