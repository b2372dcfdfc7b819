// One symbol's history: its days a page at a time, a day's record
// changed or deleted.
#include <algorithm>

#include "pfmain/entry_checks.h"
#include "pfmain/keys.h"
#include "pfmain/paged_list.h"
#include "pfmain/price_row.h"
#include "pfmain/session.h"

namespace pf::pfmain {
namespace {

constexpr int kSymbolRow = 5;
constexpr int kSymbolColumn = 12;
constexpr int kHeaderRow = 6;
constexpr int kFirstListRow = 7;
constexpr std::size_t kRowsPerPage = 12;
// The twelve list rows take screen rows 7 to 18; the page line at row 19 is just below them.
constexpr int kPageRow = 19;

constexpr std::string_view kLegend =
    "Up/Down PgUp/PgDn Home/End  C or Enter change  D or Del delete  S symbol  Esc";
constexpr std::string_view kSymbolPrompt = "Type a symbol and press Enter; Esc goes back";
constexpr std::string_view kListPrompt = "The days of the symbol's history, by date";
constexpr std::string_view kEditPrompt =
    "Tab/arrows move, F2 or Enter on the volume saves, Esc cancels";

// run() asks for a symbol, reload() reads its days into days_, and list_ pages and selects over
// days_; change() and remove() build a RecordChange and write it through commitChange().
class HistorySection {
 public:
  explicit HistorySection(Session& session)
      : session_(session), screen_(session.screen), list_(kRowsPerPage), symbol_(kSymbolWidth) {}

  void run();

 private:
  // Asks for the symbol; false for Esc.
  bool askSymbol();
  // The list is resized to the days read before any message; a read problem wins over the notice
  // of a cut list, which wins over the empty notice.
  void reload();
  void drawPage();
  void drawRow(std::size_t index);
  // Changes the day under the cursor in its row.
  void change();
  // Saves `row` in place of the day `was`; false when it cannot.
  bool save(PriceRow& row, TextField& date, const PriceDay& was, int& cursor);
  void remove();
  void selectDate(std::string_view date);
  // The records of the day `date` as the list shows them.
  ShownRecords shownOf(std::string_view date) const;
  // Saves `change` (saveChange); changed elsewhere, the list is read
  // and shown again.
  SaveResult commitChange(const RecordChange& change);

  Session& session_;
  Screen& screen_;
  std::vector<PriceDay> days_;
  PagedList list_;
  TextField symbol_;
};

bool HistorySection::askSymbol() {
  screen_.setPrompt(kSymbolPrompt);
  symbol_.enter();
  for (;;) {
    screen_.write(kSymbolRow, kPriceSymbolColumn, "Symbol", kLabelColours);
    const int column = symbol_.draw(screen_, kSymbolRow, kSymbolColumn, kSymbolWidth, kEditColours);
    const std::string key = screen_.nextKey(kSymbolRow, column);
    if (key == kEscKey) return false;
    if (key == kEnterKey) {
      // The trimmed symbol is written back, so reload() and the day keys use it without blanks.
      const std::string symbol(trimmed(symbol_.value()));
      if (symbol.empty()) {
        screen_.showError("Type the symbol whose history to see");
        continue;
      }
      symbol_.set(symbol);
      symbol_.draw(screen_, kSymbolRow, kSymbolColumn, kSymbolWidth, kFieldColours);
      screen_.setPrompt(kListPrompt);
      return true;
    }
    symbol_.edit(key);
  }
}

void HistorySection::reload() {
  bool cut = false;
  const std::string problem = session_.reader.history(symbol_.value(), days_, cut);
  list_.resize(days_.size());
  if (!problem.empty()) {
    screen_.showError(problem);
  } else if (cut) {
    screen_.showResult("Only the latest " + std::to_string(days_.size()) + " days are shown");
  } else if (days_.empty()) {
    screen_.showError("No history of " + symbol_.value() + " in HISTORY.DAT");
  }
}

void HistorySection::selectDate(std::string_view date) {
  const auto found = std::find_if(days_.begin(), days_.end(),
                                  [&](const PriceDay& day) { return day.date == date; });
  // A date not in the list selects days_.size(), one past the last day.
  list_.select(found == days_.end() ? days_.size()
                                    : static_cast<std::size_t>(found - days_.begin()));
}

ShownRecords HistorySection::shownOf(std::string_view date) const {
  // Every day of that date is taken, so the records may be several, or none for a date not stored.
  ShownRecords shown{dayKey(symbol_.value(), date), {}};
  for (const PriceDay& day : days_) {
    if (day.date == date) shown.records.push_back(historyRecord(day));
  }
  return shown;
}

SaveResult HistorySection::commitChange(const RecordChange& change) {
  recordmanager::WriteCounts counts;
  return saveChange(session_, kHistoryFile, recordmanager::historyLayout(), change, counts, [this] {
    // The selected day's date is kept before reading again, so the cursor returns to the same day
    // if it is still there.
    const std::string date = days_.empty() ? std::string() : days_[list_.selected()].date;
    reload();
    selectDate(date);
    drawPage();
  });
}

void HistorySection::drawRow(std::size_t index) {
  const int row = kFirstListRow + static_cast<int>(index - list_.pageFirst());
  if (index >= days_.size()) {
    screen_.clearRows(row, row);
    return;
  }
  const bool here = index == list_.selected();
  // History rows show the date in the symbol column, no marker and no cursor slot.
  PriceRow(days_[index])
      .draw(screen_, row, days_[index].date, ' ', here ? kHighlightColours : kLabelColours, -1);
}

void HistorySection::drawPage() {
  for (std::size_t slot = 0; slot < kRowsPerPage; ++slot) drawRow(list_.pageFirst() + slot);
  const std::string text = days_.empty() ? std::string() : list_.pageLine("days");
  screen_.writePadded(kPageRow, kPriceSymbolColumn, text, 60, kKeyColours);
}

bool HistorySection::save(PriceRow& row, TextField& date, const PriceDay& was, int& cursor) {
  std::string stored;
  // The date is checked first; cursor -1 puts the cursor on the date, and checkAll() moves it to a
  // refused slot.
  if (std::string problem = dateProblem(date.value(), stored); !problem.empty()) {
    cursor = -1;
    screen_.showError("Date: " + problem);
    return false;
  }
  if (std::string problem = row.checkAll(cursor); !problem.empty()) {
    screen_.showError(problem);
    return false;
  }
  PriceDay day = row.typed();
  day.date = stored;
  // The new day's record is written under its date, held against what the list shows for that
  // date.
  RecordChange change{recordmanager::kHistoryDayKey, {}, {historyRecord(day)}, {shownOf(stored)}};
  // A moved day also removes its old key: changing 03-01-2026 to 03-02-2026 writes the 03-02
  // record and removes 03-01, asking first if 03-02 is already stored.
  if (stored != was.date) {
    const bool taken = std::any_of(days_.begin(), days_.end(),
                                   [&](const PriceDay& d) { return d.date == stored; });
    if (taken && !screen_.confirm("Replace the record of " + stored + "?")) return false;
    change.removeKeys.push_back(dayKey(was.symbol, was.date));
    change.shown.push_back(shownOf(was.date));
  }
  // Changed elsewhere, the row is left for the list as it is now.
  if (const SaveResult result = commitChange(change); result != SaveResult::kSaved)
    return result == SaveResult::kChangedElsewhere;
  reload();
  selectDate(stored);
  drawPage();
  screen_.showResult(day.symbol + " " + stored + " saved");
  return true;
}

// Edits the selected day on its own screen row; the cursor runs from the date (-1) through the
// slots, and Esc drops what was typed, since drawPage() redraws the stored values.
void HistorySection::change() {
  if (days_.empty()) return;
  const PriceDay was = days_[list_.selected()];
  PriceRow row(was);
  TextField date(kDateWidth, was.date);
  const int screenRow = kFirstListRow + static_cast<int>(list_.rowOnPage());
  int cursor = 0;  // the slot under the cursor, -1 for the date
  row.field(cursor).enter();
  screen_.setPrompt(kEditPrompt);
  for (;;) {
    row.draw(screen_, screenRow, "", ' ', kLabelColours, cursor);
    date.draw(screen_, screenRow, kPriceSymbolColumn, kDateWidth,
              cursor < 0 ? kEditColours : kFieldColours);
    const int column =
        cursor < 0 ? date.draw(screen_, screenRow, kPriceSymbolColumn, kDateWidth, kEditColours)
                   : row.field(cursor).draw(screen_, screenRow, kSlotColumns[cursor],
                                            PriceRow::width(cursor), kEditColours);
    const std::string key = screen_.nextKey(screenRow, column);
    TextField& field = cursor < 0 ? date : row.field(cursor);
    if (key == kEscKey) break;
    // Enter on the last slot saves instead of moving.
    if (key == kF2Key || (key == kEnterKey && cursor == kPriceSlots - 1)) {
      if (save(row, date, was, cursor)) break;
    } else if (key == kTabKey || key == kRightKey || key == kEnterKey) {
      // Forward from the last slot goes to the date, and forward from the date (-1) to slot 0.
      cursor = cursor == kPriceSlots - 1 ? -1 : cursor + 1;
      (cursor < 0 ? date : row.field(cursor)).enter();
    } else if (key == kShiftTabKey || key == kLeftKey) {
      cursor = cursor < 0 ? kPriceSlots - 1 : cursor - 1;
      (cursor < 0 ? date : row.field(cursor)).enter();
    } else if (field.edit(key) && cursor >= 0) {
      if (std::string problem = row.check(cursor); !problem.empty()) screen_.showError(problem);
    }
  }
  screen_.setPrompt(kListPrompt);
  drawPage();
}

void HistorySection::remove() {
  if (days_.empty()) return;
  const PriceDay day = days_[list_.selected()];
  if (!screen_.confirm("Delete " + day.symbol + "'s record of " + day.date + "?")) return;
  // Deletes the day's key, held against the records the list shows for that date.
  RecordChange change{
      recordmanager::kHistoryDayKey, {dayKey(day.symbol, day.date)}, {}, {shownOf(day.date)}};
  if (commitChange(change) != SaveResult::kSaved) return;
  reload();
  drawPage();
  screen_.showResult(day.symbol + " " + day.date + " deleted");
}

void HistorySection::run() {
  screen_.show("History of a symbol", kLegend, kSymbolPrompt);
  drawPriceHeader(screen_, kHeaderRow, "Date");
  while (askSymbol()) {
    reload();
    // Starts on the last day of the list.
    list_.select(days_.empty() ? 0 : days_.size() - 1);
    drawPage();
    for (;;) {
      const std::string key = screen_.nextKey();
      const char letter = typedLetter(key);
      if (key == kEscKey) return;
      // S goes back to askSymbol(), which keeps the symbol typed last.
      if (letter == 'S') break;
      if (letter == 'C' || key == kEnterKey) {
        change();
      } else if (letter == 'D' || key == kDeleteKey) {
        remove();
      } else {
        // Other keys move through the list, redrawing a row or the whole page as the move needs.
        list_.moveAndDraw(
            key, [this](std::size_t index) { drawRow(index); }, [this] { drawPage(); });
      }
    }
  }
}

}  // namespace

// Each call builds a fresh section; nothing is kept between visits.
void runHistorySection(Session& session) { HistorySection(session).run(); }

}  // namespace pf::pfmain
