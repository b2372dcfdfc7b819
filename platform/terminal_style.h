#ifndef PF_PLATFORM_TERMINAL_STYLE_H_
#define PF_PLATFORM_TERMINAL_STYLE_H_

#include <string>

#include "platform/display_adapter.h"

namespace pf::platform {

// How a cell is drawn on a terminal: terminal colour numbers (the ANSI
// order, 8-15 bright; -1 for the terminal's own colour) and attributes.
struct TerminalStyle {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool hidden = false;  // drawn as a blank: the character is not shown
  bool operator==(const TerminalStyle&) const = default;
};

// The terminal colour number of PC colour `pcColour` (0-15). The PC counts
// blue as 1 and red as 4; terminals the other way round.
int terminalColourOf(int pcColour);

// How a light background (9-15) is shown on a colour terminal.
enum class BrightBackground {
  kColour,   // as its colour (dim on a terminal of 8 colours)
  kReverse,  // as a monochrome display shows it: reverse video
};

// The choice of the environment variable PFSUITE_BRIGHT_BACKGROUND
// (`value`, null when unset): "reverse" or "colour"; unset or empty is
// kColour. Any other value is kColour too, and `problem` says why.
BrightBackground brightBackgroundChoice(const char* value, std::string& problem);

// The style of a cell with `shown` colours on a terminal of
// `terminalColours` colours (at least 8). With 16 or more every PC colour
// is shown as itself; with fewer, a bright foreground is the dim colour in
// bold and a bright background is shown dim. With kReverse a cell on a
// light background is drawn as monochromeStyleFor draws it, in the
// terminal's own colours, so light text on it (yellow on bright white)
// stays readable whatever the terminal's palette.
TerminalStyle colourStyleFor(const ShownColours& shown, int terminalColours,
                             BrightBackground brightBackground = BrightBackground::kColour);

// The style of a cell on a terminal without colour, after the monochrome
// display's rules: a light background is reverse video, a bright
// foreground is bold, foreground 1 on black is underlined, and black on
// black is not shown.
TerminalStyle monochromeStyleFor(const ShownColours& shown);

}  // namespace pf::platform

#endif  // PF_PLATFORM_TERMINAL_STYLE_H_
