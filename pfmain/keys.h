#ifndef PF_PFMAIN_KEYS_H_
#define PF_PFMAIN_KEYS_H_

#include <string>
#include <string_view>

#include "platform/pc_keys.h"

namespace pf::pfmain {

// The keys pfmain's screens act on, as key texts (platform/pc_keys.h).
inline const std::string kEnterKey(1, platform::kEnter);
inline const std::string kTabKey(1, platform::kTab);
inline const std::string kBackspaceKey(1, platform::kBackspace);
using platform::kEscKey;
inline const std::string kUpKey = platform::extendedKey(platform::scan::kUp);
inline const std::string kDownKey = platform::extendedKey(platform::scan::kDown);
inline const std::string kLeftKey = platform::extendedKey(platform::scan::kLeft);
inline const std::string kRightKey = platform::extendedKey(platform::scan::kRight);
inline const std::string kPageUpKey = platform::extendedKey(platform::scan::kPgUp);
inline const std::string kPageDownKey = platform::extendedKey(platform::scan::kPgDn);
inline const std::string kHomeKey = platform::extendedKey(platform::scan::kHome);
inline const std::string kEndKey = platform::extendedKey(platform::scan::kEnd);
inline const std::string kInsertKey = platform::extendedKey(platform::scan::kInsert);
inline const std::string kDeleteKey = platform::extendedKey(platform::scan::kDelete);
inline const std::string kShiftTabKey = platform::extendedKey(platform::scan::kShiftTab);
// F2 saves on every screen that edits; F5 makes a suite's missing files.
inline const std::string kF2Key = platform::extendedKey(static_cast<char>(platform::scan::kF1 + 1));
inline const std::string kF5Key = platform::extendedKey(static_cast<char>(platform::scan::kF1 + 4));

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
