#ifndef PF_PRNEXPORT_SELECTION_GRID_H_
#define PF_PRNEXPORT_SELECTION_GRID_H_

#include "prnexport/program_state.h"

namespace pf::prnexport {

// The paged grid of the selection screen: 3 pages of 24 slots, 6 grid
// columns of 4 slots, filled top to bottom. Slot k of a page (0-23) is at
// row 10 + 2 (k mod 4), column 11 + 10 (k div 4), 7 cells wide.
//
// The grid's position is the page shown and the entry under the cursor,
// the program's selectedIndex, which the export reads once the grid has
// returned; the page's first and last entries and the cursor's row and
// column are derived from them.
class SelectionGrid {
 public:
  static constexpr int kSlotsPerPage = 24;
  static constexpr int kLastPage = 3;
  static constexpr int kTopRow = 10;
  static constexpr int kBottomRow = 16;
  static constexpr int kLeftColumn = 11;
  static constexpr int kRightColumn = 61;

  // The grid on page 1. REQUIRES: `selectedIndex` outlives the grid.
  explicit SelectionGrid(ListIndex& selectedIndex) : selectedIndex_(selectedIndex) {}

  int pageNumber() const { return pageNumber_; }
  ListIndex pageFirst() const { return ListIndex{kSlotsPerPage} * (pageNumber_ - 1) + 1; }
  ListIndex pageLast() const { return pageFirst() + kSlotsPerPage - 1; }
  ListIndex selectedIndex() const { return selectedIndex_; }

  // Where entry `index` of the page shown is written.
  int rowOf(ListIndex index) const { return kTopRow + 2 * static_cast<int>(slotOf(index) % 4); }
  int columnOf(ListIndex index) const {
    return kLeftColumn + 10 * static_cast<int>(slotOf(index) / 4);
  }
  int cursorRow() const { return rowOf(selectedIndex_); }
  int cursorColumn() const { return columnOf(selectedIndex_); }

  // Moves the cursor `step` entries on the page shown.
  void move(ListIndex step) { selectedIndex_ += step; }
  // Shows the page `step` pages on, with the cursor on its first entry.
  void turnPage(int step) {
    pageNumber_ += step;
    selectedIndex_ = pageFirst();
  }

 private:
  ListIndex slotOf(ListIndex index) const { return index - pageFirst(); }

  ListIndex& selectedIndex_;
  int pageNumber_ = 1;
};

// Writes the entry under the grid's cursor, highlighted or plain.
void writeSelectedEntry(ProgramState& state, const SelectionGrid& grid, bool highlighted);

// Paints the grid's page: its 24 slots (the first highlighted), the PgUp
// and PgDn hints, and the message line cleared, unless
// state.holdMessageLine keeps it for now.
void paintPage(ProgramState& state, const SelectionGrid& grid);

// The message line blanked on background 0, the foreground unchanged.
void clearMessageRow(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_SELECTION_GRID_H_
