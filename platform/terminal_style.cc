/*
 * Maps a cell's PC colours (0-15, 8 and up bright) and blink to terminal colour numbers and
 * attributes. It handles colour terminals of 8 or 16 or more colours, and terminals without
 * colour. colourStyleFor hands light backgrounds (9 and up) to monochromeStyleFor when
 * brightBackgroundChoice has read "reverse" from the environment value.
 */
#include "platform/terminal_style.h"

#include <array>
#include <string_view>

#include "platform/quoted_value.h"

namespace pf::platform {

int terminalColourOf(int pcColour) {
  // Swaps bits 0 and 2 of the low three bits and keeps bit 3, the bright bit: PC 14 is index 6,
  // which gives 3, plus 8, which gives 11.
  static constexpr std::array<int, 8> kTerminalOrder = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTerminalOrder[pcColour & 7] + (pcColour & 8);
}

BrightBackground brightBackgroundChoice(const char* value, std::string& problem) {
  const std::string_view choice = value ? value : "";
  if (choice == "reverse") return BrightBackground::kReverse;
  if (!choice.empty() && choice != "colour") {
    problem = "PFSUITE_BRIGHT_BACKGROUND=" + quotedValue(choice) +
              " is not a choice (reverse or colour); light backgrounds are shown in colour";
  }
  return BrightBackground::kColour;
}

TerminalStyle colourStyleFor(const ShownColours& shown, int terminalColours,
                             BrightBackground brightBackground) {
  // Background 8 does not count as light, so only 9 and up switch to reverse video.
  if (brightBackground == BrightBackground::kReverse && shown.background >= 9) {
    return monochromeStyleFor(shown);
  }
  TerminalStyle style;
  style.blink = shown.blink;
  if (terminalColours >= 16) {
    style.foreground = terminalColourOf(shown.foreground);
    style.background = terminalColourOf(shown.background);
  } else {
    style.foreground = terminalColourOf(shown.foreground & 7);
    style.background = terminalColourOf(shown.background & 7);
    // Bold stands in for the bright bit that an 8-colour palette cannot show: foreground 14
    // becomes 3 in bold.
    style.bold = shown.foreground >= 8;
  }
  return style;
}

TerminalStyle monochromeStyleFor(const ShownColours& shown) {
  TerminalStyle style;
  const int foreground = shown.foreground & 7;
  const int background = shown.background;
  style.blink = shown.blink;
  style.bold = shown.foreground >= 8;
  if (background == 7 || background >= 9) {
    style.reverse = true;
  } else if (foreground == 0 && background == 0) {
    style.hidden = true;
  } else if (foreground == 1 && background == 0) {
    style.underline = true;
  }
  return style;
}

}  // namespace pf::platform
