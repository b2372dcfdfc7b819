/*
 * Draws pfmain's screens on the console: a background image or a plain title screen, a centred
 * title, a legend row, and the message line at row 25. The message line shows the current prompt
 * unless a result, an error or a confirmation is up. messageShown_ keeps a result or error in
 * place until the next key, and nextKey then puts the prompt back. Every write is clipped at
 * kRightColumn.
 */
#include "pfmain/screen.h"

#include <algorithm>

#include "console/display_detection.h"
#include "pfmain/keys.h"

namespace pf::pfmain {
namespace {

// Row 25 as the other programs use it: from column 5, at most 75 columns.
constexpr int kMessageColumn = 5;
constexpr std::size_t kMessageRoom = 75;
constexpr std::size_t kWorkWidth = kRightColumn - kLeftColumn + 1;

// A file counts as present when it opens for reading; it is closed again at once.
bool fileHere(platform::FileService& files, std::string_view name) {
  platform::FileHandle handle;
  if (files.openForReading(name, handle) != platform::kNoError) return false;
  files.close(handle);
  return true;
}

}  // namespace

void Screen::showImage() {
  platform::Machine& machine = console_.machine();
  // The display segment is set from the detected display before anything is drawn.
  console_.setDisplaySegment(
      console::detectDisplay(machine.display.equipmentByte()).displaySegment);
  if (fileHere(machine.files, kMainScreenFile)) {
    console_.showScreen(kMainScreenFile);
    return;
  }
  // The plain screen: the image's colours, its title and the notice line.
  console_.setTextColor(kTextColours.foreground, kTextColours.background);
  // Without the image file, the rows above the message row are blanked, and the title and notice
  // are written at fixed places.
  for (int row = 1; row < console::kMessageRow; ++row) {
    console_.moveCursor(row, 1);
    console_.writeText(std::string(platform::kColumns, ' '), false);
  }
  write(2, 25, "P O R T F O L I O   S E R I E S", kLabelColours);
  console_.moveCursor(23, 3);
  console_.setTextColor(14, 1);
  console_.writeText(console::kNoticeText, false);
}

void Screen::show(std::string_view title, std::string_view legend, std::string_view prompt) {
  showImage();
  // A new screen drops any result or error, so setPrompt below writes the prompt at once.
  messageShown_ = false;
  // The title is cut to the work width and centred: a title 10 characters shorter than the width
  // starts 5 columns in.
  const std::string shownTitle(title.substr(0, kWorkWidth));
  writePadded(kTitleRow, kLeftColumn, "", kWorkWidth, kLabelColours);
  write(kTitleRow, kLeftColumn + static_cast<int>(kWorkWidth - shownTitle.size()) / 2, shownTitle,
        kLabelColours);
  clearRows();
  writePadded(kLegendRow, kLeftColumn, legend, kWorkWidth, kKeyColours);
  setPrompt(prompt);
}

void Screen::clearRows(int first, int last) {
  for (int row = first; row <= last; ++row)
    writePadded(row, kLeftColumn, "", kWorkWidth, kTextColours);
}

void Screen::write(int row, int column, std::string_view text, Colours colours) {
  // A column right of the work area writes nothing, and any text is cut so it ends at
  // kRightColumn.
  if (column > kRightColumn) return;
  console_.setTextColor(colours.foreground, colours.background);
  console_.moveCursor(row, column, false);
  console_.writeText(text.substr(0, static_cast<std::size_t>(kRightColumn - column + 1)), false);
}

void Screen::writePadded(int row, int column, std::string_view text, std::size_t width,
                         Colours colours) {
  // Cut or padded with blanks to exactly `width`, so it overwrites everything that stood there.
  std::string cell(text.substr(0, width));
  cell.resize(width, ' ');
  write(row, column, cell, colours);
}

void Screen::putMessage(std::string_view text, Colours colours) {
  console_.setTextColor(colours.foreground, colours.background);
  console_.clearMessageLine();
  console_.moveCursor(console::kMessageRow, kMessageColumn, false);
  console_.writeText(text.substr(0, kMessageRoom), false);
}

void Screen::setPrompt(std::string_view prompt) {
  prompt_.assign(prompt);
  // While a result or error is up, the new prompt is only stored, and it appears after the next
  // key.
  if (!messageShown_) putMessage(prompt_, kPromptColours);
}

void Screen::showResult(std::string_view text) {
  putMessage(text, kResultColours);
  messageShown_ = true;
}

void Screen::showError(std::string_view text) {
  putMessage(text, kErrorColours);
  console_.alertBeep(console::kMessageFrequency);
  messageShown_ = true;
}

bool Screen::confirm(std::string_view question) {
  // Keys other than Y, N and Esc are ignored, and Esc counts as no. The stored prompt returns once
  // an answer is given.
  putMessage(std::string(question) + " (Y/N)", kPromptColours);
  for (;;) {
    const std::string key = console_.waitKey(console::KeyCursor::kHideAfter);
    const char letter = typedLetter(key);
    if (letter == 'Y' || letter == 'N' || key == kEscKey) {
      messageShown_ = false;
      setPrompt(prompt_);
      return letter == 'Y';
    }
  }
}

std::string Screen::nextKey(int cursorRow, int cursorColumn) {
  if (cursorRow > 0) {
    // A positive row shows the cursor there, with its column kept within the work area; otherwise
    // the cursor is hidden.
    console_.moveCursor(cursorRow, std::min(cursorColumn, kRightColumn), true);
  } else {
    console_.moveCursor(std::nullopt, std::nullopt, false);
  }
  std::string key = console_.waitKey(console::KeyCursor::kHideAfter);
  // A result or error stays for one key only; after it, the prompt returns.
  if (messageShown_) {
    messageShown_ = false;
    setPrompt(prompt_);
  }
  return key;
}

void Screen::returnToMenu() { console_.returnToMenu(console::LeftMessage::kBlanked); }

}  // namespace pf::pfmain
