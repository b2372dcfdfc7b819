#ifndef PF_TOOLS_SCRTOOL_SCREEN_SOURCE_H_
#define PF_TOOLS_SCRTOOL_SCREEN_SOURCE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pf::scrtool {

// The editable text form of a screen image (doc/screen-images.md): a
// "colours" section naming attribute keys, a "text" section of 25 rows of
// 80 characters in UTF-8, and an "attributes" section of 25 rows of 80
// keys. Every row is written between bars: |...|.

// Bounds of a source, far above what a valid one needs (25 rows of 80
// characters twice, at most 253 colour keys, and comments).
inline constexpr std::size_t kMaxSourceBytes = 256 * 1024;
inline constexpr std::size_t kMaxSourceLine = 1024;

// Builds the 4000 image bytes (character and attribute per cell) from
// `source`. On failure returns false with `error` naming the line
// ("line 12: ..."). A source longer than kMaxSourceBytes, or with a line
// longer than kMaxSourceLine bytes, is refused.
bool compileScreenSource(std::string_view source, std::string& image, std::string& error);

// The source text of `image` (4000 bytes), with keys chosen for its
// attributes. Compiling it gives `image` back, byte 0 excepted (it reads
// back as a blank, 20h). Null when the image uses more attributes than
// there are keys (253).
std::optional<std::string> decompileScreenImage(std::string_view image);

}  // namespace pf::scrtool

#endif  // PF_TOOLS_SCRTOOL_SCREEN_SOURCE_H_
