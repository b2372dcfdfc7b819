#ifndef PF_PLATFORM_PC_KEYS_H_
#define PF_PLATFORM_PC_KEYS_H_

#include <string_view>

namespace pf::platform {

// Key texts that every program treats alike, as the keyboard gives them.
// Esc leaves the program's screen. Ctrl-C and Ctrl-Break end a program
// wherever it reads the keyboard, as they ended a DOS program; Ctrl-Break
// reaches a terminal as Ctrl-backslash (1Ch) and a PC keyboard as
// character 0, scan code 0.
inline constexpr std::string_view kEscKey = "\x1b";
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kCtrlBackslash = "\x1c";
inline constexpr std::string_view kCtrlBreak{"\0\0", 2};

// Whether `key` is one of the keys above: the ways out of a program.
inline bool leavesTheProgram(std::string_view key) {
  return key == kEscKey || key == kCtrlC || key == kCtrlBackslash || key == kCtrlBreak;
}

}  // namespace pf::platform

#endif  // PF_PLATFORM_PC_KEYS_H_
