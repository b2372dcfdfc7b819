#ifndef PF_TOOLS_SCRTOOL_SCREEN_TEXT_H_
#define PF_TOOLS_SCRTOOL_SCREEN_TEXT_H_

#include <string>
#include <string_view>

namespace pf::scrtool {

// The 25 rows of a screen image (`image`, up to 4000 bytes; missing cells
// are blank) as UTF-8 text, one line a row. With `colours`, each change of
// attribute is written as an ANSI colour sequence, shown as the screen
// shows it with blinking enabled (attribute bit 7 blinks), and every line
// ends with the plain attribute.
std::string screenAsText(std::string_view image, bool colours);

}  // namespace pf::scrtool

#endif  // PF_TOOLS_SCRTOOL_SCREEN_TEXT_H_
