#ifndef PF_PRNEXPORT_SELECTION_GRID_H_
#define PF_PRNEXPORT_SELECTION_GRID_H_

namespace pf::prnexport {

struct ProgramState;

// The paged grid of the selection screen: 3 pages of 24 slots, 6 grid
// columns of 4 slots, filled top to bottom. Slot k of a page (0-23) is at
// row 10 + 2 (k mod 4), column 11 + 10 (k div 4), 7 cells wide.
struct SelectionGrid {
  static constexpr int kSlotsPerPage = 24;
  static constexpr int kLastPage = 3;
  static constexpr int kTopRow = 10;
  static constexpr int kBottomRow = 16;
  static constexpr int kLeftColumn = 11;
  static constexpr int kRightColumn = 61;

  int pageNumber = 1;
  int pageFirst = 1;
  int pageLast = kSlotsPerPage;
  int cursorRow = kTopRow;
  int cursorColumn = kLeftColumn;
};

// Writes entry state.selectedIndex at the grid cursor, highlighted or
// plain.
void writeSelectedEntry(ProgramState& state, const SelectionGrid& grid, bool highlighted);

// Paints grid.pageNumber: its 24 slots (the first highlighted), the PgUp
// and PgDn hints, the cursor to the page's first slot and the message
// line cleared, unless state.holdMessageLine keeps it for now.
void paintPage(ProgramState& state, SelectionGrid& grid);

// The message line blanked on background 0, the foreground unchanged.
void clearMessageRow(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_SELECTION_GRID_H_
