#ifndef PF_PLATFORM_KEY_DECODER_H_
#define PF_PLATFORM_KEY_DECODER_H_

#include <string>

namespace pf::platform {

// What the terminal library handed over for one key press: a character
// (`isKeyCode` false, `value` a Unicode code point) or one of its key codes
// (`isKeyCode` true, `value` a KEY_... constant of curses).
struct TerminalKey {
  bool isKeyCode = false;
  int value = 0;
};

// The PC key text of `key`: one code page 437 character for an ordinary
// key, character 0 and the scan code for an extended key (Up is "\0H").
// Enter is 13, Backspace 8 (also when the terminal sends 127), Tab 9, Esc
// 27. Returns "" for a key the PC keyboard has no text for (a character
// outside code page 437, a mouse event, a resize).
std::string decodeTerminalKey(TerminalKey key);

}  // namespace pf::platform

#endif  // PF_PLATFORM_KEY_DECODER_H_
