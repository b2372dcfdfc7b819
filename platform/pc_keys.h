#ifndef PF_PLATFORM_PC_KEYS_H_
#define PF_PLATFORM_PC_KEYS_H_

#include <string>
#include <string_view>

namespace pf::platform {

// The keys of the PC keyboard as the programs read them: an ordinary key
// is one character, an extended key is character 0 followed by the key's
// scan code.

// Ordinary keys the programs act on.
inline constexpr char kEnter = '\r';
inline constexpr char kEscape = '\x1b';
inline constexpr char kTab = '\t';
inline constexpr char kBackspace = '\b';

// The scan codes of the extended keys the programs act on.
namespace scan {
inline constexpr char kUp = 'H';
inline constexpr char kDown = 'P';
inline constexpr char kLeft = 'K';
inline constexpr char kRight = 'M';
inline constexpr char kPgUp = 'I';
inline constexpr char kPgDn = 'Q';
inline constexpr char kHome = 'G';
inline constexpr char kEnd = 'O';
inline constexpr char kInsert = 'R';
inline constexpr char kDelete = 'S';
inline constexpr char kShiftTab = '\x0F';
inline constexpr char kF1 = ';';  // F2 to F10 follow on, to 'D'
inline constexpr char kF11 = '\x85';
inline constexpr char kF12 = '\x86';
inline constexpr char kCtrl2 = '\x03';  // Ctrl-2, Ctrl-@: character 0 on a terminal
// No key of the PC: the terminal changed size. Only a program that draws
// on the whole terminal (ScreenPlacement::kWholeTerminal) is handed it.
inline constexpr char kResized = '\xFF';
}  // namespace scan

// The key text of the extended key with `scanCode`.
inline std::string extendedKey(char scanCode) { return std::string{'\0', scanCode}; }

// Whether `key` is the extended key with `scanCode`.
inline bool isExtendedKey(std::string_view key, char scanCode) {
  return key.size() == 2 && key[0] == '\0' && key[1] == scanCode;
}

// Whether `key` is the ordinary key `character`.
inline bool isKey(std::string_view key, char character) {
  return key.size() == 1 && key[0] == character;
}

// Key texts that every program treats alike. Esc leaves the program's
// screen. Ctrl-C and Ctrl-Break end a program wherever it reads the
// keyboard, as they ended a DOS program; Ctrl-Break reaches a terminal as
// Ctrl-backslash (1Ch) and a PC keyboard as character 0, scan code 0.
inline constexpr std::string_view kEscKey{&kEscape, 1};
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kCtrlBackslash = "\x1c";
inline constexpr std::string_view kCtrlBreak{"\0\0", 2};

// Whether `key` is one of the keys above: the ways out of a program.
inline bool leavesTheProgram(std::string_view key) {
  return key == kEscKey || key == kCtrlC || key == kCtrlBackslash || key == kCtrlBreak;
}

}  // namespace pf::platform

#endif  // PF_PLATFORM_PC_KEYS_H_
