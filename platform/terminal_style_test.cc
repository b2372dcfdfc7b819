#include "platform/terminal_style.h"

#include <gtest/gtest.h>

namespace pf::platform {
namespace {

TEST(TerminalStyleTest, PcColoursBecomeTerminalColours) {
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

TEST(TerminalStyleTest, MonochromeFollowsTheMonochromeDisplay) {
  auto style = [](bool bold, bool blink, bool reverse, bool underline, bool hidden) {
    return TerminalStyle{-1, -1, bold, blink, reverse, underline, hidden};
  };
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
