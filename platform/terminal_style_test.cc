/*
 * Table-driven checks of colour mapping at 16 and 8 colours, of the reverse choice for light
 * backgrounds and the parsing of its environment value, and of the monochrome rules. Each failure
 * message names the case's foreground, background and colour count.
 */
#include "platform/terminal_style.h"

#include <gtest/gtest.h>

namespace pf::platform {
namespace {

TEST(TerminalStyleTest, PcColoursBecomeTerminalColours) {
  // Expected styles follow TerminalStyle's field order (foreground, background, bold, blink,
  // reverse, underline, hidden), and omitted fields keep their defaults: {11, 9, false, true} is
  // 14 on 12 with blink.
  struct Case {
    ShownColours shown;
    int terminalColours;
    TerminalStyle style;
  } cases[] = {
      // Blue is 1 on the PC and 4 on terminals; bright colours stay bright.
      {{14, 1, false}, 16, {11, 4}},
      {{14, 12, false}, 16, {11, 9}},
      {{14, 12, true}, 16, {11, 9, false, true}},
      {{15, 15, false}, 16, {15, 15}},
      {{6, 3, false}, 16, {3, 6}},
      // With 8 colours a bright foreground is bold, a bright background dim.
      {{14, 12, false}, 8, {3, 1, true}},
      {{7, 0, false}, 8, {7, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(colourStyleFor(c.shown, c.terminalColours), c.style)
        << c.shown.foreground << " on " << c.shown.background << " in " << c.terminalColours;
  }
}

// PFSUITE_BRIGHT_BACKGROUND=reverse: light text on a light background
// (the selection grid's yellow on bright white) in the terminal's own
// colours, reversed; darker backgrounds keep their colours.
TEST(TerminalStyleTest, ReverseChoiceShowsLightBackgroundsInReverseVideo) {
  // The terminal's own colours (-1), reversed and bold, which is what a bright foreground on a
  // light background becomes.
  const TerminalStyle reverseBold{-1, -1, true, false, true};
  struct Case {
    ShownColours shown;
    int terminalColours;
    TerminalStyle style;
  } cases[] = {
      {{14, 15, false}, 16, reverseBold},
      {{14, 15, false}, 8, reverseBold},
      {{1, 15, false}, 16, {-1, -1, false, false, true}},
      {{14, 12, true}, 16, {-1, -1, true, true, true}},
      {{15, 1, false}, 16, {15, 4}},
      {{14, 8, false}, 16, {11, 8}},
      {{14, 7, false}, 16, {11, 7}},
  };
  // Backgrounds 8 and 7 keep their colours, because only 9 and up go to reverse video.
  for (const auto& c : cases) {
    EXPECT_EQ(colourStyleFor(c.shown, c.terminalColours, BrightBackground::kReverse), c.style)
        << c.shown.foreground << " on " << c.shown.background << " in " << c.terminalColours;
  }
  struct Choice {
    const char* value;
    BrightBackground choice;
    bool problem;
  } choices[] = {
      {nullptr, BrightBackground::kColour, false},  {"", BrightBackground::kColour, false},
      {"colour", BrightBackground::kColour, false}, {"reverse", BrightBackground::kReverse, false},
      {"Reverse", BrightBackground::kColour, true}, {"\x1b[2J", BrightBackground::kColour, true},
  };
  for (const auto& c : choices) {
    std::string problem;
    EXPECT_EQ(brightBackgroundChoice(c.value, problem), c.choice) << (c.value ? c.value : "unset");
    EXPECT_EQ(!problem.empty(), c.problem) << problem;
    // For every value, including the one that holds the byte itself, the problem text must not
    // contain '\x1b'.
    EXPECT_EQ(problem.find('\x1b'), std::string::npos) << problem;
  }
}

TEST(TerminalStyleTest, MonochromeFollowsTheMonochromeDisplay) {
  // The colours stay -1 because monochromeStyleFor never sets them.
  auto style = [](bool bold, bool blink, bool reverse, bool underline, bool hidden) {
    return TerminalStyle{-1, -1, bold, blink, reverse, underline, hidden};
  };
  // {9, 0, true} combines rules: 9 is bright, so it is bold; its low bits give 1 on black, so it
  // is underlined; and blink passes through.
  struct Case {
    ShownColours shown;
    TerminalStyle style;
  } cases[] = {
      {{7, 0, false}, style(false, false, false, false, false)},
      {{15, 0, false}, style(true, false, false, false, false)},
      {{0, 7, false}, style(false, false, true, false, false)},
      {{14, 15, false}, style(true, false, true, false, false)},
      {{1, 0, false}, style(false, false, false, true, false)},
      {{9, 0, true}, style(true, true, false, true, false)},
      {{0, 0, false}, style(false, false, false, false, true)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(monochromeStyleFor(c.shown), c.style)
        << c.shown.foreground << " on " << c.shown.background;
  }
}

}  // namespace
}  // namespace pf::platform
