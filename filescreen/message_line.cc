/*
 * Drives row 25 for the file operations. show is the base of every other method: it sets the
 * colours, clears the line, moves to kMessageColumn and cuts the text to kMessageRoom. result and
 * error go through acknowledge, which waits for any key and then clears the line. confirm,
 * askForDisk and edit loop on waitKey until a key decides. fitPath keeps the tail of a long path
 * so that edit can show where the typing is.
 */
#include "filescreen/message_line.h"

#include <algorithm>
#include <cctype>

namespace pf::filescreen {

void MessageLine::show(std::string_view text, Colours colours) {
  console_.setTextColor(colours.foreground, colours.background);
  console_.clearMessageLine();
  console_.moveCursor(console::kMessageRow, kMessageColumn, false);
  console_.writeText(text.substr(0, kMessageRoom), false);
}

// present sends the drawn line out, since no key wait follows here to show it.
void MessageLine::showNow(std::string_view text) {
  show(text);
  console_.present();
}

void MessageLine::acknowledge(std::string_view text, Colours colours, bool beep) {
  show(text, colours);
  if (beep) console_.alertBeep(console::kMessageFrequency);
  console_.waitAnyKey();
  console_.clearMessageLine();
}

void MessageLine::result(std::string_view text) { acknowledge(text, kResultColours, false); }

void MessageLine::error(std::string_view text) { acknowledge(text, kErrorColours, true); }

// Only single-character keys can answer; extended keys, which are longer, fall through like any
// other key and the loop waits again.
bool MessageLine::confirm(std::string_view question) {
  show(std::string(question) + " (Y/N)");
  for (;;) {
    const std::string key = console_.waitKey();
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (key.size() == 1 && c == 'Y') return true;
    if (key.size() == 1 && (c == 'N' || c == platform::kEscape)) return false;
  }
}

bool MessageLine::askForDisk() {
  show("Place data disk in drive, press any key when ready (Esc cancels)", kErrorColours);
  console_.alertBeep(kDiskPromptFrequency);
  return !platform::isKey(console_.waitKey(), platform::kEscape);
}

// With the prompt "Name: " (6 columns), room is 75 - 6 - 1 = 68. A prompt of 74 or more columns
// leaves no room for the text at all.
std::optional<std::string> MessageLine::edit(std::string_view prompt, std::string_view initial,
                                             std::size_t maximum) {
  // Leave a column for the cursor after the text shown. A longer text
  // shows its end, as much as there is room for.
  const std::size_t room = prompt.size() + 1 < kMessageRoom ? kMessageRoom - prompt.size() - 1 : 0;
  // An initial text longer than `maximum` is cut to it.
  std::string text(initial.substr(0, maximum));
  // Any single-character key other than Enter or Esc clears this, Backspace included. So a
  // Backspace pressed first edits `initial` instead of replacing it.
  bool untouched = true;
  for (;;) {
    show(std::string(prompt) + fitPath(text, room));
    const std::string key = console_.waitKey(console::KeyCursor::kShowWhileWaiting);
    // Skipping here also leaves `untouched` set, so a printable key after an arrow still replaces
    // `initial`.
    if (key.size() != 1) continue;  // extended keys have no part here
    const char c = key[0];
    if (c == platform::kEnter) return text;
    if (c == platform::kEscape) return std::nullopt;
    if (c == platform::kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (c >= 0x20 && c < 0x7F) {
      // With initial "A:\DATA", typing "B" first gives "B", not "A:\DATAB".
      if (untouched) text.clear();
      if (text.size() < maximum) {
        text += c;
      } else {
        console_.alertBeep(console::kMessageFrequency);  // full: the key is not taken
      }
    }
    untouched = false;
  }
}

// For "C:\PF\DATA\HISTORY.DAT" (22 characters) and room 10, the result is "..." plus the last 7,
// "...ORY.DAT". With room 3 or less there is no marker: room 2 gives "AT", and room 0 gives "".
std::string fitPath(std::string_view path, std::size_t room) {
  if (path.size() <= room) return std::string(path);
  if (room <= 3) return std::string(path.substr(path.size() - room));
  return "..." + std::string(path.substr(path.size() - (room - 3)));
}

}  // namespace pf::filescreen
