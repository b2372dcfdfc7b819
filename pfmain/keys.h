#ifndef PF_PFMAIN_KEYS_H_
#define PF_PFMAIN_KEYS_H_

#include <string>
#include <string_view>

#include "platform/pc_keys.h"

namespace pf::pfmain {

// The keys pfmain's screens act on, as the keyboard gives them: one
// character, or character 0 and the scan code of an extended key.
inline constexpr std::string_view kEnterKey = "\r";
inline constexpr std::string_view kTabKey = "\t";
inline constexpr std::string_view kBackspaceKey = "\b";
using platform::kEscKey;

inline std::string scanKey(char scanCode) { return std::string{'\0', scanCode}; }
inline const std::string kUpKey = scanKey('H');
inline const std::string kDownKey = scanKey('P');
inline const std::string kLeftKey = scanKey('K');
inline const std::string kRightKey = scanKey('M');
inline const std::string kPageUpKey = scanKey('I');
inline const std::string kPageDownKey = scanKey('Q');
inline const std::string kHomeKey = scanKey('G');
inline const std::string kEndKey = scanKey('O');
inline const std::string kInsertKey = scanKey('R');
inline const std::string kDeleteKey = scanKey('S');
inline const std::string kShiftTabKey = scanKey('\x0F');
inline const std::string kF2Key = scanKey('<');  // saves, on every screen that edits
inline const std::string kF5Key = scanKey('?');

// The character of a key that types one: printable ASCII, else 0.
inline char typedCharacter(std::string_view key) {
  return key.size() == 1 && key[0] >= ' ' && key[0] <= '~' ? key[0] : '\0';
}

// A typed letter in upper case, else 0.
inline char typedLetter(std::string_view key) {
  const char c = typedCharacter(key);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c >= 'A' && c <= 'Z' ? c : '\0';
}

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_KEYS_H_
