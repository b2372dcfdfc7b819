#ifndef PF_PLATFORM_QUOTED_TEXT_H_
#define PF_PLATFORM_QUOTED_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace pf::platform {

// How much of a bad value a message repeats.
inline constexpr std::size_t kQuotedPrefix = 40;

// `value` as a message may show it: in double quotes, at most its first
// `maximum` bytes followed by "..." when there are more, and every byte
// that is not printable ASCII (control characters, escape sequences,
// bytes of other character sets), and the quote and backslash
// themselves, written as \xNN. Nothing of it can reach a terminal as a
// control sequence, and a huge value costs a line.
std::string quotedPrefix(std::string_view value, std::size_t maximum = kQuotedPrefix);

}  // namespace pf::platform

#endif  // PF_PLATFORM_QUOTED_TEXT_H_
