#ifndef PF_TOOLS_SCRTOOL_SCREEN_SOURCE_H_
#define PF_TOOLS_SCRTOOL_SCREEN_SOURCE_H_

#include <optional>
#include <string>
#include <string_view>

namespace pf::scrtool {

// The editable text form of a screen image (doc/screen-images.md): a
// "colours" section naming attribute keys, a "text" section of 25 rows of
// 80 characters in UTF-8, and an "attributes" section of 25 rows of 80
// keys. Every row is written between bars: |...|.

// Builds the 4000 image bytes (character and attribute per cell) from
// `source`. On failure returns false with `error` naming the line
// ("line 12: ...").
bool compileScreenSource(std::string_view source, std::string& image, std::string& error);

// The source text of `image` (4000 bytes), with keys chosen for its
// attributes. Compiling it gives `image` back, byte 0 excepted (it reads
// back as a blank, 20h). Null when the image uses more attributes than
// there are keys (253).
std::optional<std::string> decompileScreenImage(std::string_view image);

}  // namespace pf::scrtool

#endif  // PF_TOOLS_SCRTOOL_SCREEN_SOURCE_H_
