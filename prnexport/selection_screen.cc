#include "prnexport/selection_screen.h"

#include <string>

#include "prnexport/program_end.h"
#include "prnexport/program_state.h"
#include "prnexport/read_failure.h"
#include "prnexport/selection_grid.h"
#include "prnexport/symbol_list.h"

namespace pf::prnexport {

namespace {

constexpr char kEnter = 13;
constexpr char kEscape = 27;

[[noreturn]] void noPositions(ProgramState& state) {
  state.console.showMessage(12, 0, 5,
                            "No STOCK/BOND positions in portfolio.                         ", true);
  exitPath(state);
}

std::string waitForKey(ProgramState& state) {
  return state.console.waitKey(console::KeyCursor::kHideAfter);
}

void changePage(ProgramState& state, SelectionGrid& grid, int step) {
  grid.pageNumber += step;
  state.console.setTextColor(std::nullopt, 15);
  state.console.moveCursor(20, 55, false);
  state.console.writeText(std::string(17, ' '), true);
  grid.pageFirst += step * SelectionGrid::kSlotsPerPage;
  grid.pageLast += step * SelectionGrid::kSlotsPerPage;
  state.selectedIndex = grid.pageFirst;
  paintPage(state, grid);
}

// Moves the cursor by `indexStep` entries and the given rows and columns.
void move(ProgramState& state, SelectionGrid& grid, int indexStep, int rowStep, int columnStep) {
  state.selectedIndex += indexStep;
  grid.cursorRow += rowStep;
  grid.cursorColumn += columnStep;
}

// Acts on a key's last character; returns whether the page changed.
// Refused keys beep; other keys change nothing.
bool actOn(ProgramState& state, SelectionGrid& grid, char key) {
  const ListIndex index = state.selectedIndex;
  bool refused = false;
  switch (key) {
    case 'K':
      refused = grid.cursorColumn == SelectionGrid::kLeftColumn;
      if (!refused) move(state, grid, -4, 0, -10);
      break;
    case 'M':
      refused = index + 4 > state.symbolCount() || grid.cursorColumn == SelectionGrid::kRightColumn;
      if (!refused) move(state, grid, 4, 0, 10);
      break;
    case 'H':
      refused = grid.cursorRow == SelectionGrid::kTopRow;
      if (!refused) move(state, grid, -1, -2, 0);
      break;
    case 'P':
      refused = index + 1 > state.symbolCount() || grid.cursorRow == SelectionGrid::kBottomRow;
      if (!refused) move(state, grid, 1, 2, 0);
      break;
    case 'Q':
      refused = grid.pageNumber == SelectionGrid::kLastPage || grid.pageLast >= state.symbolCount();
      if (!refused) changePage(state, grid, 1);
      break;
    case 'I':
      refused = grid.pageNumber == 1;
      if (!refused) changePage(state, grid, -1);
      break;
    default:
      break;
  }
  if (refused) state.console.alertBeep(console::kMessageFrequency);
  return !refused && (key == 'Q' || key == 'I');
}

// The key loop; returns on Enter.
void runGrid(ProgramState& state, SelectionGrid& grid) {
  for (;;) {
    const std::string key = waitForKey(state);
    if (state.holdMessageLine) {
      // The export's last words have been seen; the line goes now.
      state.holdMessageLine = false;
      clearMessageRow(state);
    }
    writeSelectedEntry(state, grid, false);
    if (key.front() == kEnter) return;
    if (key.front() == kEscape) exitPath(state);
    if (!actOn(state, grid, key.back())) writeSelectedEntry(state, grid, true);
  }
}

// Shows the screen image; when the export's last words are to be kept,
// row 25 as it was is put back over the image's row 25.
void showSelectionScreen(ProgramState& state) {
  if (!state.holdMessageLine) {
    state.console.showScreen(state.screenFile);
    return;
  }
  const console::MessageLineCells kept = state.console.messageLine();
  state.console.showScreen(state.screenFile);
  state.console.putMessageLine(kept);
}

}  // namespace

void selectSymbol(ProgramState& state) {
  state.symbolList.assign(1, kAllSymbols);
  showSelectionScreen(state);
  const SymbolListReading reading = readSymbolList(state);
  if (reading.status != recordmanager::kOk) {
    // What was read is not the portfolio: it is not offered as one.
    reportReadFailure(state, reading.failedRead, kPositionsFile, reading.status);
    exitPath(state);
  }
  if (state.symbolCount() == 1) noPositions(state);
  SelectionGrid grid;
  state.selectedIndex = 1;
  paintPage(state, grid);
  runGrid(state, grid);
}

}  // namespace pf::prnexport
