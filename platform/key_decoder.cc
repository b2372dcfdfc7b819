/*
 * Turns one key press from curses into PC key text: key codes become Enter, Backspace or, through
 * scanCodeOf, an extended key, while characters become one byte, with ASCII kept as is and the
 * rest looked up with cp437Byte.
 */
#include "platform/key_decoder.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace pf::platform {
namespace {

// The scan code of a terminal key code; 0 when the PC has no such key.
char scanCodeOf(int keyCode) {
  // F1 to F10 map by offset, so KEY_F(3) gives scan::kF1 + 2; F11 and F12 are in the switch
  // because their scan codes need not follow F10's.
  if (keyCode >= KEY_F(1) && keyCode <= KEY_F(10)) {
    return static_cast<char>(scan::kF1 + (keyCode - KEY_F(1)));
  }
  switch (keyCode) {
    case KEY_UP:
      return scan::kUp;
    case KEY_DOWN:
      return scan::kDown;
    case KEY_LEFT:
      return scan::kLeft;
    case KEY_RIGHT:
      return scan::kRight;
    case KEY_PPAGE:
    // The keypad's corner keys map as on the PC keypad, where 9 is PgUp and 3 is PgDn.
    case KEY_A3:
      return scan::kPgUp;
    case KEY_NPAGE:
    case KEY_C3:
      return scan::kPgDn;
    case KEY_HOME:
    case KEY_A1:
      return scan::kHome;
    case KEY_END:
    case KEY_C1:
      return scan::kEnd;
    case KEY_IC:
      return scan::kInsert;
    case KEY_DC:
      return scan::kDelete;
    case KEY_BTAB:
      return scan::kShiftTab;
    case KEY_F(11):
      return scan::kF11;
    case KEY_F(12):
      return scan::kF12;
    default:
      return 0;
  }
}

}  // namespace

std::string decodeTerminalKey(TerminalKey key) {
  if (key.isKeyCode) {
    // These come before scanCodeOf, which returns 0 for them and would make them "".
    if (key.value == KEY_ENTER) return std::string(1, kEnter);
    if (key.value == KEY_BACKSPACE) return std::string(1, kBackspace);
    const char scanCode = scanCodeOf(key.value);
    return scanCode ? extendedKey(scanCode) : std::string();
  }
  switch (key.value) {
    case '\n':
    case '\r':
      return std::string(1, kEnter);
    case 0x7F:
      return std::string(1, kBackspace);
    // Character 0 becomes the extended Ctrl+2 key rather than a lone 0 byte, which would read as
    // the lead of an extended key.
    case 0:
      return extendedKey(scan::kCtrl2);
    default:
      break;
  }
  // Code points from 0x80 up are looked up in code page 437; one it lacks yields "".
  if (key.value >= 0 && key.value < 0x80) return std::string(1, static_cast<char>(key.value));
  const auto byte = cp437Byte(static_cast<char32_t>(key.value));
  return byte ? std::string(1, static_cast<char>(*byte)) : std::string();
}

}  // namespace pf::platform
