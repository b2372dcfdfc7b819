// A day's prices of every listed position, typed into a grid and saved
// together as one change of HISTORY.DAT.
#include "pfmain/entry_checks.h"
#include "pfmain/keys.h"
#include "pfmain/paged_list.h"
#include "pfmain/price_row.h"
#include "pfmain/session.h"

namespace pf::pfmain {
namespace {

constexpr int kDateRow = 5;
constexpr int kDateColumn = 11;
constexpr int kHeaderRow = 6;
// Grid rows take screen rows 7 to 18, twelve to a page, so the page line at row 19 sits just below
// the last of them.
constexpr int kFirstGridRow = 7;
constexpr std::size_t kRowsPerPage = 12;
constexpr int kPageRow = 19;

constexpr std::string_view kLegend =
    "Arrows/Tab/Enter move  PgUp/PgDn  F2 saves the changed rows (*)  Esc back";
constexpr std::string_view kPrompt =
    "Prices as 12.5 or 12 3/8; a row needs a close; a blank high or low takes it";

// One row of the grid per listed position: `stored` empty gives the blank marker and a day started
// from the latest values, non-empty gives the S marker; a `changed` row keeps its typed prices
// through refills and is the only kind that save() writes.
struct GridRow {
  PriceRow prices;
  std::vector<std::string> stored;  // the day's records in HISTORY.DAT, when filled
  bool changed = false;             // typed in since it was filled
};

// run() owns the loop: rows_ holds one GridRow per listed position, list_ tracks the selected row
// and page over rows_, and onDate_ says whether keys go to the date field or to the slot value_ of
// the selected row.
class DayPricesSection {
 public:
  // The date field starts at today's local date in mm-dd-yyyy form; storedDate_ stays empty until
  // takeDate() accepts a date, so the first takeDate() always fills the rows.
  explicit DayPricesSection(Session& session)
      : session_(session),
        screen_(session.screen),
        list_(kRowsPerPage),
        date_(kDateWidth, storedDate(session.settings.today)) {}

  void run();

 private:
  // Fills the rows not typed in from the history for the date. After a
  // save refused because days were changed elsewhere, `changedElsewhere`
  // fills the rows typed in for those days too.
  void fill(bool changedElsewhere = false);
  void drawDate();
  void drawPage();
  void drawRow(std::size_t index);
  void drawPageLine();
  // The date as typed, checked: false with the message shown when it is
  // no date.
  bool takeDate();
  void save();
  // Acts on a key on the grid; false when it is none of the grid's.
  bool onGrid(const std::string& key);
  void moveTo(std::size_t index, int value);

  Session& session_;
  Screen& screen_;
  std::vector<GridRow> rows_;
  PagedList list_;
  TextField date_;
  std::string storedDate_;  // the date the rows were filled for
  // Only false when rows_ is non-empty: run() sets it from rows_.empty(), and only leaves the date
  // when rows exist, so rows_[list_.selected()] is always valid on the grid.
  bool onDate_ = false;
  int value_ = 0;  // the slot under the cursor on the grid
};

// Relies on latestDays() giving one day and one list of stored records per symbol, in the order of
// `symbols`, because both results are read by row index.
void DayPricesSection::fill(bool changedElsewhere) {
  std::vector<std::string> symbols;
  for (const GridRow& row : rows_) symbols.push_back(row.prices.day().symbol);
  std::vector<PriceDay> days;
  std::vector<std::vector<std::string>> stored;
  const std::string problem = session_.reader.latestDays(symbols, storedDate_, days, stored);
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    GridRow& row = rows_[index];
    // On a refused save, a typed row whose day now holds other records than when it was filled
    // loses its typed values and is refilled below; typed rows whose day is unchanged keep theirs.
    // The compare must come before `row.stored` is overwritten.
    if (changedElsewhere && row.stored != stored[index]) row.changed = false;
    row.stored = std::move(stored[index]);
    // A typed row still takes the fresh stored records, so its next save is held against what the
    // file holds now.
    if (row.changed) continue;
    PriceDay day = days[index];
    // A new day starts from the latest one's values; quoteC, which no
    // program reads, is not carried over.
    if (row.stored.empty()) day.values[kQuoteC].clear();
    // The latest day found may be an older date; setting the chosen date makes the row stand for
    // that day.
    day.date = storedDate_;
    row.prices = PriceRow(day);
  }
  // The rows are filled as far as the read went before the problem is shown.
  if (!problem.empty()) screen_.showError(problem);
}

void DayPricesSection::drawDate() {
  screen_.write(kDateRow, kPriceSymbolColumn, "Date", kLabelColours);
  date_.draw(screen_, kDateRow, kDateColumn, kDateWidth, onDate_ ? kEditColours : kFieldColours);
  screen_.write(kDateRow, kDateColumn + 12, "mm-dd-yyyy; S marks a day stored, * a row typed in",
                kTextColours);
}

void DayPricesSection::drawRow(std::size_t index) {
  // The screen row is the offset on the page: with the page starting at index 12, index 13 lands
  // on row 8. Indexes past the last row (a short last page) clear their line.
  const int row = kFirstGridRow + static_cast<int>(index - list_.pageFirst());
  if (index >= rows_.size()) {
    screen_.clearRows(row, row);
    return;
  }
  const GridRow& grid = rows_[index];
  // Only the selected row, and only while the cursor is on the grid, is highlighted and shows the
  // slot under the cursor.
  const bool here = !onDate_ && index == list_.selected();
  grid.prices.draw(screen_, row, grid.prices.day().symbol,
                   grid.changed ? '*' : (grid.stored.empty() ? ' ' : 'S'),
                   here ? kHighlightColours : kLabelColours, here ? value_ : -1);
}

void DayPricesSection::drawPageLine() {
  std::size_t changed = 0;
  for (const GridRow& row : rows_) changed += row.changed ? 1 : 0;
  const std::string text =
      list_.pageLine("positions") + "   " + std::to_string(changed) + " rows typed in";
  screen_.writePadded(kPageRow, kPriceSymbolColumn, text, 60, kKeyColours);
}

void DayPricesSection::drawPage() {
  for (std::size_t slot = 0; slot < kRowsPerPage; ++slot) drawRow(list_.pageFirst() + slot);
  drawPageLine();
}

// Accepts mm-dd-yyyy or yyyy-mm-dd and writes the field back in stored form (2026-12-13 becomes
// 12-13-2026). It refills only when the date differs, and fill() skips typed rows, so their values
// stay.
bool DayPricesSection::takeDate() {
  std::string stored;
  if (std::string problem = dateProblem(date_.value(), stored); !problem.empty()) {
    screen_.showError("Date: " + problem);
    return false;
  }
  date_.set(stored);
  if (stored != storedDate_) {
    storedDate_ = stored;
    fill();
  }
  return true;
}

void DayPricesSection::moveTo(std::size_t index, int value) {
  // The selection and page before the move decide what to redraw: a new page is drawn whole, else
  // only the old and new rows, to move the highlight.
  const std::size_t before = list_.selected();
  const std::size_t page = list_.pageFirst();
  list_.select(index);
  value_ = value;
  rows_[list_.selected()].prices.field(value_).enter();
  if (list_.pageFirst() != page) {
    drawPage();
  } else {
    drawRow(before);
    drawRow(list_.selected());
  }
}

void DayPricesSection::save() {
  // Taking the date first makes storedDate_ the typed date, refilling the untyped rows if it
  // changed.
  if (!takeDate()) return;
  RecordChange change{recordmanager::kHistoryDayKey, {}, {}, {}};
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    GridRow& row = rows_[index];
    if (!row.changed) continue;
    int value = 0;
    // The first typed row with a refused slot takes the cursor to that slot, shows why, and
    // nothing is written.
    if (std::string problem = row.prices.checkAll(value); !problem.empty()) {
      onDate_ = false;
      drawDate();
      moveTo(index, value);
      screen_.showError(problem);
      return;
    }
    // A row typed in before the date was changed is saved for this date.
    PriceDay day = row.prices.typed();
    day.date = storedDate_;
    change.records.push_back(historyRecord(day));
    // Pairs the day's key with the records this row was filled from.
    change.shown.push_back({dayKey(day.symbol, storedDate_), row.stored});
  }
  if (change.records.empty()) {
    screen_.showError("Nothing to save: no row was typed in");
    return;
  }
  // Changed elsewhere, the rows of those days show what is stored now,
  // and the other rows typed in wait for the next save.
  recordmanager::WriteCounts counts;
  // Any result but kSaved leaves the typed rows marked, except those fill(true) refilled because
  // their day was changed elsewhere.
  if (saveChange(session_, kHistoryFile, recordmanager::historyLayout(), change, counts, [this] {
        fill(true);
        drawPage();
      }) != SaveResult::kSaved)
    return;
  // Clearing every mark before fill() makes each row refill from the file, which now holds the
  // saved days, so they show S.
  for (GridRow& row : rows_) row.changed = false;
  fill();
  drawPage();
  screen_.showResult("Saved " + storedDate_ + ": " + std::to_string(counts.added) + " added, " +
                     std::to_string(counts.replaced) + " replaced");
}

bool DayPricesSection::onGrid(const std::string& key) {
  const std::size_t index = list_.selected();
  const int last = kPriceSlots - 1;
  // Up on the first row goes to the date field; Up on other rows falls through to the list's own
  // moves.
  if (key == kUpKey && index == 0) {
    onDate_ = true;
    date_.enter();
    drawRow(index);
    drawDate();
    return true;
  }
  // Forward past the last slot wraps to slot 0 of the next row; on the last slot of the last row
  // the key is taken but nothing moves.
  if (key == kRightKey || key == kTabKey || key == kEnterKey) {
    if (value_ < last) {
      moveTo(index, value_ + 1);
    } else if (index + 1 < rows_.size()) {
      moveTo(index + 1, 0);
    }
    return true;
  }
  if (key == kLeftKey || key == kShiftTabKey) {
    if (value_ > 0) {
      moveTo(index, value_ - 1);
    } else if (index > 0) {
      moveTo(index - 1, last);
    }
    return true;
  }
  // The move is tried on a copy so that list_ changes only in moveTo(), which needs the old
  // selection and page to know what to redraw.
  PagedList moved = list_;
  if (moved.move(key)) {
    moveTo(moved.selected(), value_);
    return true;
  }
  GridRow& row = rows_[index];
  // A key the field does not edit is none of the grid's, and the caller ignores it.
  if (!row.prices.field(value_).edit(key)) return false;
  // Any edit marks the row, even one that types back the value it was filled with.
  row.changed = true;
  // Only the slot just edited is checked; its text is kept even when refused, and the whole row is
  // checked again on save.
  const std::string problem = row.prices.check(value_);
  drawRow(index);
  drawPageLine();
  if (!problem.empty()) screen_.showError(problem);
  return true;
}

void DayPricesSection::run() {
  screen_.show("Prices of a day", kLegend, kPrompt);
  std::vector<Position> listed;
  const std::string problem = session_.reader.positions(listed, true);
  for (const Position& position : listed)
    rows_.push_back({PriceRow(PriceDay{position.symbol, "", {}}), {}});
  list_.resize(rows_.size());
  drawPriceHeader(screen_, kHeaderRow, "Symbol");
  // The rows were made with no date and no values; taking today's date fills them. If today is
  // refused (a year past 2049), the error shows and the rows stay empty until a date is taken.
  takeDate();
  onDate_ = rows_.empty();
  if (!rows_.empty()) rows_[0].prices.field(value_).enter();
  drawDate();
  drawPage();
  if (!problem.empty()) {
    screen_.showError(problem);
  } else if (rows_.empty()) {
    screen_.showError("No stock or bond positions to price: add them under Positions");
  }
  for (;;) {
    // Taken before the key, for the Esc question below.
    const bool typed =
        std::any_of(rows_.begin(), rows_.end(), [](const GridRow& r) { return r.changed; });
    std::string key;
    if (onDate_) {
      key = screen_.nextKey(kDateRow,
                            date_.draw(screen_, kDateRow, kDateColumn, kDateWidth, kEditColours));
    } else {
      const GridRow& row = rows_[list_.selected()];
      const int column = row.prices.field(value_).draw(
          screen_, kFirstGridRow + static_cast<int>(list_.rowOnPage()), kSlotColumns[value_],
          PriceRow::width(value_), kEditColours);
      key = screen_.nextKey(kFirstGridRow + static_cast<int>(list_.rowOnPage()), column);
    }
    if (key == kEscKey) {
      if (!typed || screen_.confirm("Leave without saving the rows typed in?")) return;
    } else if (key == kF2Key) {
      save();
    } else if (onDate_) {
      // Down, Tab or Enter leave the date only when it is a date and there are rows; a refused
      // date shows its error and the cursor stays. Any other key edits the date.
      const bool leave = key == kDownKey || key == kTabKey || key == kEnterKey;
      if (leave && takeDate() && !rows_.empty()) {
        onDate_ = false;
        drawDate();
        moveTo(0, value_);
        drawPage();
      } else if (!leave) {
        date_.edit(key);
      }
    } else {
      // Keys that are none of the grid's are ignored.
      onGrid(key);
    }
  }
}

}  // namespace

// Each call builds a fresh section, so typed rows not saved are gone once it returns.
void runDayPricesSection(Session& session) { DayPricesSection(session).run(); }

}  // namespace pf::pfmain
