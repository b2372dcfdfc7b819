/*
 * Tests the selection screen end to end through the harness. Each test writes a small portfolio,
 * queues keys, runs openRecordFiles and selectSymbol, then checks cells, colours, beeps and how
 * the step ended. When the queued keys run out the harness throws KeysExhausted, which lets a test
 * stop inside the key loop and inspect the grid as painted.
 */
#include "prnexport/selection_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "prnexport/prnexport_harness.h"
#include "prnexport/program_run.h"

namespace pf::prnexport {
namespace {

using namespace testing;
using platform::ShownColours;
using platform::Tone;

// The third field is true only for the MORE text, which the grid writes with foreground 30 rather
// than 14.
const ShownColours kHighlight{15, 1, false};
const ShownColours kPlain{14, 15, false};
const ShownColours kHint{14, 12, false};
const ShownColours kMore{14, 12, true};

// Two-digit symbols: 1 gives S01 and 24 gives S24.
std::string symbolOf(int i) { return (i < 10 ? "S0" : "S") + std::to_string(i); }

// A suite whose portfolio lists `listed` stock positions S01, S02, ...
class SelectionScreenTest : public ::testing::Test {
 protected:
  void makeSuite(int listed) {
    std::vector<PositionRow> positions;
    for (int i = 1; i <= listed; ++i) positions.push_back({symbolOf(i), "S"});
    h.writeSuite(positions, {});
  }
  // Runs the selection screen with `keys`; returns how it ended.
  std::optional<platform::ProgramEnded> select(std::initializer_list<std::string> keys) {
    h.keys(keys);
    return h.runStep([&] {
      openRecordFiles(h.state);
      selectSymbol(h.state);
    });
  }
  std::size_t beeps() const { return h.tones().size(); }

  Harness h;
};

TEST_F(SelectionScreenTest, OnePositionMovesDownOnlyOnce) {
  makeSuite(1);
  // With no keys the first wait throws, leaving page 1 as painted.
  ASSERT_THROW(select({}), platform::KeysExhausted);
  EXPECT_EQ(h.state.symbolCount(), 2);
  EXPECT_EQ(h.text(10, 11, 7), "**ALL**");
  EXPECT_EQ(h.colours(10, 11), kHighlight);
  EXPECT_EQ(h.text(12, 11, 7), "S01    ");
  EXPECT_EQ(h.colours(12, 11), kPlain);
  EXPECT_EQ(h.text(16, 61, 7), std::string(7, ' '));
  EXPECT_EQ(h.colours(16, 61), kPlain);
  // A single page paints no hints, so these cells keep what was there before.
  EXPECT_EQ(h.text(19, 55, 17), std::string(17, '.'));  // no hints
  EXPECT_EQ(h.row(25), "");
  EXPECT_EQ(h.colours(25, 1).background, 0);
  EXPECT_FALSE(h.tm.display.cursor.visible);
  EXPECT_TRUE(beeps() == 0);
}

TEST_F(SelectionScreenTest, MovesAndRefusals) {
  makeSuite(5);  // symbolCount 6
  struct Case {
    std::initializer_list<std::string> keys;
    int chosen;
    int row, column;
    std::size_t beeps;
  };
  // Five listed plus **ALL** is 6 entries: 1 to 4 in column 11, 5 and 6 in column 21. Each case
  // starts again at entry 1. For Down, Down, Right the cursor is at 3, and 3 + 4 = 7 exceeds 6, so
  // Right beeps once and Enter keeps 3. "M" acts as Right by its scan code, moving to 5 at row 10,
  // column 21, while lower-case m and k do nothing.
  const Case cases[] = {
      {{kDown, kDown, kEnter}, 3, 14, 11, 0},
      {{kDown, kRight, kEnter}, 6, 12, 21, 0},
      {{kDown, kDown, kRight, kEnter}, 3, 14, 11, 1},
      {{kUp, kLeft, kEnter}, 1, 10, 11, 2},
      {{"M", kEnter}, 5, 10, 21, 0},
      {{"m", "k", "x", kEnter}, 1, 10, 11, 0},
      {{kDown, kDown, kDown, kDown, kEnter}, 4, 16, 11, 1},  // no wrap to the next column
      {{kRight, kLeft, "P", "H", kEnter}, 1, 10, 11, 0},
      {{kPgDn, kPgUp, kEnter}, 1, 10, 11, 2},
  };
  // The files are opened once, and each case reruns only selectSymbol, which reads the list again.
  ASSERT_FALSE(h.runStep([&] { openRecordFiles(h.state); }));
  for (const auto& c : cases) {
    const std::size_t before = beeps();
    h.keys(c.keys);
    ASSERT_FALSE(h.runStep([&] { selectSymbol(h.state); }));
    EXPECT_EQ(h.state.selectedIndex, c.chosen);
    // runGrid rewrites the entry plain before it checks for Enter, so no highlight is left.
    EXPECT_EQ(h.colours(c.row, c.column), kPlain) << c.chosen;  // Enter leaves no highlight
    ASSERT_EQ(beeps() - before, c.beeps) << c.chosen;
    for (std::size_t b = before; b < beeps(); ++b) EXPECT_EQ(h.tones()[b], (Tone{500, 2}));
  }
}

TEST_F(SelectionScreenTest, PagesAndHints) {
  struct Case {
    int listed;
    std::string page1Row19, page1Row20;
    std::string page2Row19, page2Row20;  // "" when PgDn is refused
  };
  const std::string blanks(17, ' ');
  // With 23 listed, symbolCount 24 equals page 1's last entry, so PgDn beeps and no hint is drawn.
  // With 24 listed, entry 25 is alone on page 2, so only PgUp's hint shows. With 48, page 2 ends
  // at 48, which is less than 49, so both hints show.
  const Case cases[] = {
      {23, std::string(17, '.'), std::string(17, '.'), "", ""},
      {24, blanks, "PgDn for < MORE >", blanks, "PgUp for < MORE >"},
      {48, blanks, "PgDn for < MORE >", "   PgUp or PgDn  ", "     < MORE >    "},
  };
  for (const auto& c : cases) {
    Harness fresh;
    std::vector<PositionRow> positions;
    for (int i = 1; i <= c.listed; ++i) positions.push_back({symbolOf(i), "S"});
    fresh.writeSuite(positions, {});
    fresh.keys({kPgDn});
    EXPECT_THROW(fresh.runStep([&] {
      openRecordFiles(fresh.state);
      selectSymbol(fresh.state);
    }),
                 platform::KeysExhausted);
    if (c.page2Row19.empty()) {
      EXPECT_EQ(fresh.tones().size(), 1u) << c.listed;
      EXPECT_EQ(fresh.text(19, 55, 17), c.page1Row19);
      continue;
    }
    EXPECT_EQ(fresh.text(19, 55, 17), c.page2Row19) << c.listed;
    EXPECT_EQ(fresh.text(20, 55, 17), c.page2Row20) << c.listed;
    // Page 2's first slot holds entry 25, the 24th symbol, with the cursor on it.
    EXPECT_EQ(fresh.text(10, 11, 7), symbolOf(24) + "    ");
    EXPECT_EQ(fresh.colours(10, 11), kHighlight);
    EXPECT_EQ(fresh.state.selectedIndex, 25);
    fresh.keys({kPgUp});
    EXPECT_THROW(fresh.runStep([&] { selectSymbol(fresh.state); }), platform::KeysExhausted);
  }
}

TEST_F(SelectionScreenTest, HintColoursAndPageThree) {
  makeSuite(80);
  ASSERT_THROW(select({}), platform::KeysExhausted);
  EXPECT_EQ(h.state.symbolCount(), 81);  // every listed position is kept
  EXPECT_EQ(h.text(20, 55, 17), "PgDn for < MORE >");
  EXPECT_EQ(h.colours(20, 55), kHint);
  EXPECT_EQ(h.colours(20, 64), kMore);
  EXPECT_EQ(h.colours(19, 55).background, 15);

  // Two PgDn reach page 3, and the third is refused there by kLastPage, making one beep. Page 3
  // shows entries 49 to 72, which are S48 to S71 because entry 1 is **ALL**.
  h.keys({kPgDn, kPgDn, kPgDn});
  EXPECT_THROW(h.runStep([&] { selectSymbol(h.state); }), platform::KeysExhausted);
  EXPECT_EQ(h.tones().size(), 1u);  // PgDn on page 3
  EXPECT_EQ(h.text(10, 11, 7), symbolOf(48) + "    ");
  EXPECT_EQ(h.text(16, 61, 7), symbolOf(71) + "    ");  // entry 72, the last shown
  // Page 3 is neither 1 nor 2, so although entries 73 to 81 remain, only the PgUp hint is painted.
  EXPECT_EQ(h.text(19, 55, 17), std::string(17, ' '));
  EXPECT_EQ(h.text(20, 55, 17), "PgUp for < MORE >");
  EXPECT_EQ(h.colours(19, 60).background, 15);
}

TEST_F(SelectionScreenTest, EscLeavesThroughTheExitPath) {
  makeSuite(3);
  const auto ended = select({kDown, kEsc});
  ASSERT_TRUE(ended);
  // Esc leaves through exitPath, whose successor is PFMENU; the entry under the cursor was already
  // rewritten plain.
  EXPECT_EQ(ended->successor, "PFMENU");
  EXPECT_EQ(h.colours(12, 11), kPlain);
}

TEST_F(SelectionScreenTest, OnlyStockAndBondPositionsBeforeKindZAreListed) {
  // The expected list shows that key 1 order follows the kind. The read starts at kind B, skipping
  // AAA, and stops at ZED's kind Z, so LATE, of kind "[" sorting after Z, is never listed.
  h.writeSuite({{"AAA", "A"}, {"BND", "B"}, {"STK", "S"}, {"ZED", "Z"}, {"LATE", "["}}, {});
  ASSERT_THROW(select({}), platform::KeysExhausted);
  EXPECT_EQ(h.state.symbolList, (SymbolList{"**ALL**", "BND    ", "STK    "}));
}

TEST_F(SelectionScreenTest, NoPositionsShowsTheMessageAndReturnsToTheMenu) {
  // Three portfolios that list nothing: the first read lands on kind Z, a lone kind A lies before
  // "B", and the file is empty.
  for (const std::vector<PositionRow>& positions :
       {std::vector<PositionRow>{{"AAA", "A"}, {"ZED", "Z"}, {"LATE", "["}},
        std::vector<PositionRow>{{"AAA", "A"}}, std::vector<PositionRow>{}}) {
    Harness fresh;
    fresh.writeSuite(positions, {});
    // onWait runs while the program waits for the key, so the message is checked while it is still
    // shown.
    fresh.tm.backend.onWait = [&] {
      EXPECT_EQ(fresh.text(25, 5, 62),
                "No STOCK/BOND positions in portfolio." + std::string(25, ' '));
      EXPECT_EQ(fresh.colours(25, 5), (ShownColours{12, 0, false}));
    };
    fresh.keys({"x"});
    const auto ended = fresh.runStep([&] {
      openRecordFiles(fresh.state);
      selectSymbol(fresh.state);
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->successor, "PFMENU");
    EXPECT_EQ(fresh.tones(), (std::vector<Tone>{{500, 2}}));
    EXPECT_EQ(fresh.text(25, 1, 80), std::string(79, ' ') + ".");  // column 80 kept
  }
}

// A read of PORT.DAT that fails (a damaged page) is reported as the
// failed reads of HISTORY.DAT are, and the program leaves: what was read
// before it is never offered as the portfolio.
TEST_F(SelectionScreenTest, FailedReadOfThePositionsIsReportedAndLeaves) {
  struct Case {
    recordmanager::Operation operation;
    int failOn;  // which call of that operation
    recordmanager::Status status;
    const char* message;
  };
  // The first case fails the opening Get Greater. The second fails the second Get Next after S01
  // and S02 were listed, so a partial list exists but is never shown.
  for (const Case& c : {Case{recordmanager::kGetGreaterOrEqual, 1, recordmanager::kFileInUse,
                             "ERROR on GET GREATER for PORT.DAT, RC =  85 "},
                        Case{recordmanager::kGetNext, 2, recordmanager::kIoError,
                             "ERROR on GET NEXT for PORT.DAT, RC =  2 "}}) {
    Harness fresh;
    fresh.writeSuite({{"S01", "S"}, {"S02", "S"}, {"S03", "S"}, {"S04", "S"}}, {});
    fresh.records.fault = [&](std::string_view file, recordmanager::Operation operation, int call,
                              std::string_view) {
      const bool fails = file == "PORT.DAT" && operation == c.operation && call == c.failOn;
      return fails ? c.status : recordmanager::kOk;
    };
    int waits = 0;
    fresh.tm.backend.onWait = [&] {
      ++waits;
      EXPECT_EQ(fresh.text(25, 5, std::string_view(c.message).size()), c.message) << c.failOn;
      EXPECT_EQ(fresh.colours(25, 5), (ShownColours{12, 0, false}));
      EXPECT_NE(fresh.text(10, 11, 7), "**ALL**");  // no grid
    };
    fresh.keys({"x"});
    std::optional<platform::ProgramEnded> ended;
    ASSERT_NO_THROW(ended = fresh.runStep([&] {
      openRecordFiles(fresh.state);
      selectSymbol(fresh.state);
    })) << c.failOn;
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->successor, "PFMENU");
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(fresh.tones(), (std::vector<Tone>{{500, 2}}));
    EXPECT_EQ(fresh.text(25, 1, 79), std::string(79, ' '));
  }
}

}  // namespace
}  // namespace pf::prnexport
