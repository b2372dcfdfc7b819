#ifndef PF_PLATFORM_QUOTED_VALUE_H_
#define PF_PLATFORM_QUOTED_VALUE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace pf::platform {

// How much of a value a message quotes; of a path, enough for any
// ordinary one.
inline constexpr std::size_t kQuotedPrefixBytes = 40;
inline constexpr std::size_t kQuotedPathBytes = 200;

// `value` (bytes from an input, any at all) in double quotes, safe to
// write to a terminal inside a message: at most its first `maximum`
// bytes, cut on a character boundary and followed by "..." and the
// value's length when longer; control characters (C0, DEL and C1), bytes
// that are not UTF-8, the quote and the backslash shown as escapes (\x1B,
// \", \\). Printable UTF-8 stays as it is. Nothing of it can reach a
// terminal as a control sequence, and a huge value costs a line.
std::string quotedValue(std::string_view value, std::size_t maximum = kQuotedPrefixBytes);

// A host path in a message: quotedValue with room for any ordinary path.
inline std::string quotedPath(std::string_view path) { return quotedValue(path, kQuotedPathBytes); }

}  // namespace pf::platform

#endif  // PF_PLATFORM_QUOTED_VALUE_H_
