// The positions of PORT.DAT: the list a page at a time, and a position
// added, changed or deleted.
#include <algorithm>

#include "pfmain/entry_checks.h"
#include "pfmain/form.h"
#include "pfmain/keys.h"
#include "pfmain/paged_list.h"
#include "pfmain/session.h"

namespace pf::pfmain {
namespace {

// Shows PORT.DAT's positions as a paged list with one highlighted row, and lets the user add,
// change or delete a position through a four-field form. PositionsSection keeps the positions read
// through the session's reader in positions_, and list_ tracks the page and the selection over the
// same indexes, so every reload resizes list_ to the new count. Each save or delete is sent as a
// RecordChange that lists what the user was shown under every key it touches. If another program
// changed one of those keys in between, the change is refused and the list is read again. run
// drives the list's key loop, and edit loops on the form until a save succeeds or Esc gives up.
constexpr int kHeaderRow = 5;
// List rows run from 6 to 17, twelve to a page, so the page line at 18 and the two kinds lines at
// 19 and 20 sit just below the last row.
constexpr int kFirstListRow = 6;
constexpr std::size_t kRowsPerPage = 12;
constexpr int kPageRow = 18;
constexpr int kKindsRow = 19;
// The symbol at column 5 fills up to 11 and the kind stands at 14, two columns later. Long text
// runs 40 columns from 19 and ends at 58, which leaves a gap before the short text at 61.
constexpr int kSymbolColumn = 5, kKindColumn = 14, kLongColumn = 19, kShortColumn = 61;
constexpr std::size_t kLongWidth = 40, kShortWidth = 12;

constexpr std::string_view kListLegend =
    "Up/Down PgUp/PgDn  A add  C or Enter change  D or Del delete  Esc back";
constexpr std::string_view kListPrompt = "The positions of PORT.DAT, by kind and symbol";
constexpr std::string_view kFormLegend =
    "Tab/Enter/arrows move   F2 or Enter on the last field saves   Esc cancels";
constexpr std::string_view kKinds1 =
    "Kinds: B to Y are listed for export (B bond, S stock), A and before are not";
constexpr std::string_view kKinds2 =
    "(A cash). Z (closed) ends the list: kinds after Z are listed only if no Z";

// Indexes of the form's fields, in the order positionFields builds them; save reads values and
// marks bad fields by these.
enum FormItem { kSymbolItem, kKindItem, kLongItem, kShortItem };

// Builds the form for `position`: symbol, kind and the two texts on rows 7, 9, 11 and 13, with
// labels at column 5 and fields at 20. Each field's width caps what can be typed, so the kind
// takes one character. A default Position gives a blank form with kind S.
std::vector<FormField> positionFields(const Position& position) {
  constexpr int kLabel = 5, kField = 20;
  return {
      {"Symbol", 7, kLabel, kField, kSymbolWidth, TextField(kSymbolWidth, position.symbol), false},
      {"Kind", 9, kLabel, kField, 1, TextField(1, std::string(1, position.kind)), false},
      {"Long text", 11, kLabel, kField, kLongWidth, TextField(kLongWidth, position.longText),
       false},
      {"Short text", 13, kLabel, kField, kShortWidth, TextField(kShortWidth, position.shortText),
       false},
  };
}

class PositionsSection {
 public:
  explicit PositionsSection(Session& session)
      : session_(session), screen_(session.screen), list_(kRowsPerPage) {}

  void run();

 private:
  void reload();
  void showList();
  void drawPage();
  void drawRow(std::size_t index);
  // Edits `position` in a form; `existing` is the position changed, null
  // for a new one. Returns when it is saved or Esc gives up.
  void edit(const Position* existing);
  // Saves the form's position; false with the message shown when it
  // cannot be saved.
  bool save(Form& form, const Position* existing);
  void remove();
  void selectSymbol(std::string_view symbol);
  // The positions of `symbol` as the list shows them.
  ShownRecords shownOf(std::string_view symbol) const;
  // Saves `change` (saveChange); changed elsewhere, the list is read
  // and shown again.
  SaveResult commitChange(const RecordChange& change);

  Session& session_;
  Screen& screen_;
  std::vector<Position> positions_;
  PagedList list_;
};

// Reads every position, not just those listed for export, and resizes list_ to the new count
// before any error is shown; what was read before a failure stays and is listed.
void PositionsSection::reload() {
  const std::string problem = session_.reader.positions(positions_, false);
  list_.resize(positions_.size());
  if (!problem.empty()) screen_.showError(problem);
}

// Selects the first position whose symbol matches exactly; with no match the selection stays where
// it was.
void PositionsSection::selectSymbol(std::string_view symbol) {
  const auto found = std::find_if(positions_.begin(), positions_.end(),
                                  [&](const Position& p) { return p.symbol == symbol; });
  if (found != positions_.end()) list_.select(static_cast<std::size_t>(found - positions_.begin()));
}

// Compares padded symbols, so "IBM" matches the key "IBM" plus four blanks. A symbol not stored
// gives an empty list, which requires the key to still be empty when the change is written.
ShownRecords PositionsSection::shownOf(std::string_view symbol) const {
  ShownRecords shown{paddedSymbol(symbol), {}};
  for (const Position& position : positions_) {
    if (paddedSymbol(position.symbol) == shown.key)
      shown.records.push_back(positionRecord(position));
  }
  return shown;
}

SaveResult PositionsSection::commitChange(const RecordChange& change) {
  recordmanager::WriteCounts counts;
  // saveChange is given the reload-and-redraw to run when the file was changed elsewhere; the
  // counts it fills are not looked at here.
  return saveChange(session_, kPositionsFile, recordmanager::positionsLayout(), change, counts,
                    [this] {
                      reload();
                      showList();
                    });
}

void PositionsSection::showList() {
  screen_.show("Positions", kListLegend, kListPrompt);
  screen_.write(kHeaderRow, kSymbolColumn, "Symbol", kLabelColours);
  screen_.write(kHeaderRow, kKindColumn - 1, "Kind", kLabelColours);
  screen_.write(kHeaderRow, kLongColumn, "Long text", kLabelColours);
  screen_.write(kHeaderRow, kShortColumn, "Short text", kLabelColours);
  screen_.write(kKindsRow, kLeftColumn, kKinds1, kTextColours);
  screen_.write(kKindsRow + 1, kLeftColumn, kKinds2, kTextColours);
  drawPage();
}

void PositionsSection::drawRow(std::size_t index) {
  // The screen row is the index's place on the current page: with pageFirst 12, index 15 goes on
  // row 6 + 3 = 9. An index past the last position clears its row, which blanks the tail of a
  // short last page.
  const int row = kFirstListRow + static_cast<int>(index - list_.pageFirst());
  if (index >= positions_.size()) {
    screen_.clearRows(row, row);
    return;
  }
  const Position& position = positions_[index];
  const Colours colours = index == list_.selected() ? kHighlightColours : kTextColours;
  // The whole row is built in one string, from kLeftColumn to the end of the short-text column,
  // and written once. Each put overwrites at its column's offset from kLeftColumn, and the two
  // texts are cut to their widths first so they stop before the next column.
  std::string line(kShortColumn + kShortWidth - kLeftColumn, ' ');
  const auto put = [&line](int column, std::string_view text) {
    line.replace(static_cast<std::size_t>(column - kLeftColumn), text.size(), text);
  };
  put(kSymbolColumn, position.symbol);
  put(kKindColumn, std::string(1, position.kind));
  put(kLongColumn, position.longText.substr(0, kLongWidth));
  put(kShortColumn, position.shortText.substr(0, kShortWidth));
  screen_.writePadded(row, kLeftColumn, line, kRightColumn - kLeftColumn + 1, colours);
}

void PositionsSection::drawPage() {
  // All twelve slots are drawn, even past the end, so rows left over from a fuller page are
  // cleared.
  for (std::size_t slot = 0; slot < kRowsPerPage; ++slot) drawRow(list_.pageFirst() + slot);
  std::string page =
      positions_.empty() ? "No positions yet: A adds one" : list_.pageLine("positions");
  // Padded to 60 columns so that a shorter page line wipes out a longer one drawn before it.
  screen_.writePadded(kPageRow, kSymbolColumn, page, 60, kKeyColours);
}

bool PositionsSection::save(Form& form, const Position* existing) {
  // The kind is the first character of the field. On an empty field, [0] reads the string's
  // terminating null, which the check below catches by testing the field for emptiness.
  Position position{std::string(trimmed(form.value(kSymbolItem))), form.value(kKindItem)[0],
                    std::string(trimmed(form.value(kLongItem))),
                    std::string(trimmed(form.value(kShortItem)))};
  std::string problem = symbolProblem(position.symbol);
  std::size_t bad = kSymbolItem;
  // Only one problem is reported at a time: the symbol first, then the kind, then a duplicate, and
  // each check is skipped once an earlier one failed.
  if (problem.empty() && (form.value(kKindItem).empty() || position.kind == ' ')) {
    problem = "a kind is needed: one character (S stock, B bond, ...)";
    bad = kKindItem;
  }
  const bool renamed = existing && existing->symbol != position.symbol;
  // A change that keeps its symbol would find itself, so duplicates are looked for only for a new
  // position or a renamed one.
  if (problem.empty() && (!existing || renamed)) {
    const bool taken = std::any_of(positions_.begin(), positions_.end(),
                                   [&](const Position& p) { return p.symbol == position.symbol; });
    if (taken) problem = position.symbol + " is a position already: change that one";
  }
  if (!problem.empty()) {
    form[bad].bad = true;
    form.drawField(bad);
    screen_.showError(problem);
    return false;
  }
  // The one record replaces any stored under the same symbol. The shown entry for the new symbol
  // holds what the list had under it, empty for an added position, so the save is refused if that
  // key changed meanwhile. Renaming IBM to IBMX also removes the padded IBM key and checks that it
  // still holds the old record.
  RecordChange change{recordmanager::kPositionSymbolKey,
                      {},
                      {positionRecord(position)},
                      {shownOf(position.symbol)}};
  if (renamed) {
    change.removeKeys.push_back(paddedSymbol(existing->symbol));
    change.shown.push_back(shownOf(existing->symbol));
  }
  // Changed elsewhere, the form is left for the list as it is now.
  if (const SaveResult result = commitChange(change); result != SaveResult::kSaved)
    return result == SaveResult::kChangedElsewhere;
  // Read again after the save so the list shows the file's own order, then the saved position is
  // found by symbol and selected.
  reload();
  selectSymbol(position.symbol);
  showList();
  screen_.showResult(position.symbol + (existing ? " changed" : " added"));
  return true;
}

void PositionsSection::edit(const Position* existing) {
  screen_.show(existing ? "Change a position" : "Add a position", kFormLegend,
               "Symbol, kind, and the two texts of the position");
  screen_.write(kKindsRow, kLeftColumn, kKinds1, kTextColours);
  screen_.write(kKindsRow + 1, kLeftColumn, kKinds2, kTextColours);
  Form form(screen_, positionFields(existing ? *existing : Position{}));
  // The cursor starts on the symbol field.
  form.moveTo(0);
  form.draw();
  for (;;) {
    const std::string key = form.nextKey();
    bool edited = false;
    if (key == kEscKey) {
      showList();
      return;
    }
    // F2 saves from any field; Enter saves only on the last field and elsewhere goes to the form,
    // which moves on.
    if (key == kF2Key || (key == kEnterKey && form.onLast())) {
      if (save(form, existing)) return;
    } else {
      form.handle(key, edited);
    }
  }
}

void PositionsSection::remove() {
  // With no positions there is nothing selected to delete.
  if (positions_.empty()) return;
  // Copied, since reload replaces positions_ before the symbol is used in the result message.
  const Position position = positions_[list_.selected()];
  if (!screen_.confirm("Delete the position " + position.symbol +
                       "? Its price history stays in HISTORY.DAT")) {
    return;
  }
  // Removes every record under the padded symbol, but only while the file still holds exactly the
  // records the list showed for it.
  RecordChange change{recordmanager::kPositionSymbolKey,
                      {paddedSymbol(position.symbol)},
                      {},
                      {shownOf(position.symbol)}};
  // On kChangedElsewhere, commitChange has already read and redrawn the list; on a failure, the
  // list is left as it was.
  if (commitChange(change) != SaveResult::kSaved) return;
  reload();
  drawPage();
  screen_.showResult(position.symbol + " deleted");
}

void PositionsSection::run() {
  // The screen is shown before reading so that an error from reload stays on the message line;
  // show itself puts the prompt there. showList first draws an empty page, and drawPage then fills
  // it.
  showList();
  reload();
  drawPage();
  for (;;) {
    const std::string key = screen_.nextKey();
    const char letter = typedLetter(key);
    if (key == kEscKey) return;
    if (letter == 'A' || key == kInsertKey) {
      edit(nullptr);
    } else if ((letter == 'C' || key == kEnterKey) && !positions_.empty()) {
      // A copy is passed because save reloads positions_, and a pointer into that vector would not
      // outlive the reload.
      const Position position = positions_[list_.selected()];
      edit(&position);
    } else if (letter == 'D' || key == kDeleteKey) {
      remove();
    } else {
      // Any other key goes to the list, which moves the selection and redraws one row or the whole
      // page as needed.
      list_.moveAndDraw(
          key, [this](std::size_t index) { drawRow(index); }, [this] { drawPage(); });
    }
  }
}

}  // namespace

// Each call builds a fresh section, so the positions are read anew every time this section is
// entered.
void runPositionsSection(Session& session) { PositionsSection(session).run(); }

}  // namespace pf::pfmain
