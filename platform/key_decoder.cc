#include "platform/key_decoder.h"

#include <curses.h>

#include "platform/cp437.h"

namespace pf::platform {
namespace {

std::string extended(char scanCode) { return std::string{'\0', scanCode}; }

// The scan code of a terminal key code; 0 when the PC has no such key.
char scanCodeOf(int keyCode) {
  if (keyCode >= KEY_F(1) && keyCode <= KEY_F(10)) {
    return static_cast<char>(';' + (keyCode - KEY_F(1)));  // F1 is 3Bh
  }
  switch (keyCode) {
    case KEY_UP:
      return 'H';
    case KEY_DOWN:
      return 'P';
    case KEY_LEFT:
      return 'K';
    case KEY_RIGHT:
      return 'M';
    case KEY_PPAGE:
    case KEY_A3:
      return 'I';
    case KEY_NPAGE:
    case KEY_C3:
      return 'Q';
    case KEY_HOME:
    case KEY_A1:
      return 'G';
    case KEY_END:
    case KEY_C1:
      return 'O';
    case KEY_IC:
      return 'R';
    case KEY_DC:
      return 'S';
    case KEY_BTAB:
      return '\x0F';  // Shift-Tab
    case KEY_F(11):
      return '\x85';
    case KEY_F(12):
      return '\x86';
    default:
      return 0;
  }
}

}  // namespace

std::string decodeTerminalKey(TerminalKey key) {
  if (key.isKeyCode) {
    if (key.value == KEY_ENTER) return "\r";
    if (key.value == KEY_BACKSPACE) return "\b";
    const char scanCode = scanCodeOf(key.value);
    return scanCode ? extended(scanCode) : std::string();
  }
  switch (key.value) {
    case '\n':
    case '\r':
      return "\r";
    case 0x7F:
      return "\b";
    case 0:
      return extended('\x03');  // Ctrl-2 / Ctrl-@
    default:
      break;
  }
  if (key.value >= 0 && key.value < 0x80) return std::string(1, static_cast<char>(key.value));
  const auto byte = cp437Byte(static_cast<char32_t>(key.value));
  return byte ? std::string(1, static_cast<char>(*byte)) : std::string();
}

}  // namespace pf::platform
