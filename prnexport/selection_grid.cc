/*
 * Draws the selection grid. paintPage writes each slot of the page shown through writeSlot, then
 * the PgUp and PgDn hints on rows 19 and 20, then clears or keeps the message line.
 * writeSelectedEntry redraws only the cursor's slot as it moves. Positions come from SelectionGrid
 * and text from state.symbolList, whose entries are numbered from 1 here, hence index - 1.
 */
#include "prnexport/selection_grid.h"

#include <string>

namespace pf::prnexport {

namespace {

constexpr int kHintColumn = 55;
constexpr int kMoreColumn = 64;
constexpr int kHintWidth = 17;
const std::string kBlankSlot(7, ' ');

void writeAt(ProgramState& state, int row, int column, const std::string& text, bool lineEnd) {
  state.console.moveCursor(row, column, false);
  state.console.writeText(text, lineEnd);
}

void writeSlot(ProgramState& state, const SelectionGrid& grid, ListIndex index) {
  const int row = grid.rowOf(index);
  const int column = grid.columnOf(index);
  // Slots past the list's end are blanked, so a short last page leaves nothing behind of the page
  // shown before it; with symbolCount 6, slots 7 to 24 of page 1 are blank.
  if (index > state.symbolCount()) {
    state.console.setTextColor(14, 15);
    writeAt(state, row, column, kBlankSlot, false);
    return;
  }
  // The page's first entry starts highlighted because both the grid's start and turnPage put the
  // cursor there.
  const bool first = index == grid.pageFirst();
  state.console.setTextColor(first ? 15 : 14, first ? 1 : 15);
  writeAt(state, row, column, state.symbolList[index - 1], false);
}

void blankHintRow(ProgramState& state, int row) {
  state.console.setTextColor(std::nullopt, 15);
  writeAt(state, row, kHintColumn, std::string(kHintWidth, ' '), true);
}

void writeMoreHint(ProgramState& state, const char* keyText) {
  state.console.setTextColor(14, 12);
  writeAt(state, 20, kHintColumn, keyText, true);
  state.console.setTextColor(30, 12);
  writeAt(state, 20, kMoreColumn, "< MORE >", true);
}

void paintHints(ProgramState& state, const SelectionGrid& grid) {
  if (grid.pageNumber() >= 2) {
    blankHintRow(state, 19);
    writeMoreHint(state, "PgUp for ");
  }
  // Past this point more entries remain beyond the page. With 24 symbols listed, symbolCount is 25
  // and page 1 ends at 24, so 24 < 25 and the PgDn hint is painted.
  if (grid.pageLast() >= state.symbolCount()) return;
  if (grid.pageNumber() == 1) {
    blankHintRow(state, 19);
    writeMoreHint(state, "PgDn for ");
  } else if (grid.pageNumber() == 2) {
    state.console.setTextColor(14, 12);
    writeAt(state, 19, kHintColumn, "   PgUp or PgDn  ", true);
    state.console.setTextColor(30, 12);
    writeAt(state, 20, kHintColumn, "     < MORE >    ", true);
  }
}

}  // namespace

void writeSelectedEntry(ProgramState& state, const SelectionGrid& grid, bool highlighted) {
  state.console.setTextColor(highlighted ? 15 : 14, highlighted ? 1 : 15);
  writeAt(state, grid.cursorRow(), grid.cursorColumn(), state.symbolList[grid.selectedIndex() - 1],
          false);
}

void clearMessageRow(ProgramState& state) {
  state.console.setTextColor(std::nullopt, 0);
  state.console.moveCursor(std::nullopt, std::nullopt, false);
  state.console.clearMessageLine(console::MessageLineSpan::kWholeRow);
}

void paintPage(ProgramState& state, const SelectionGrid& grid) {
  for (ListIndex i = grid.pageFirst(); i <= grid.pageLast(); ++i) writeSlot(state, grid, i);
  paintHints(state, grid);
  if (state.holdMessageLine) {
    state.console.setTextColor(std::nullopt, 0);
    return;
  }
  clearMessageRow(state);
}

}  // namespace pf::prnexport
