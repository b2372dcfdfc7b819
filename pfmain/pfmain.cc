/*
 * Runs pfmain's first screen, a menu of four sections, each one a function run on the shared
 * Session. An entry is chosen with the arrows and Enter, its number, or its title's first letter.
 * When a section returns, the whole screen is drawn again with the same entry lit. Any missing
 * suite files are listed below the entries. saveChange writes a record change and shows the error
 * of any save that did not go through.
 */
#include "pfmain/pfmain.h"

#include <array>

#include "pfmain/keys.h"
#include "pfmain/session.h"
#include "pfmain/suite_setup.h"

namespace pf::pfmain {
namespace {

struct Section {
  std::string_view title;
  void (*run)(Session&);
};
constexpr std::array<Section, 4> kSections{{
    {"Suite: CONFIG.DAT and the suite's files", runSuiteSection},
    {"Positions: list, add, change, delete", runPositionsSection},
    {"Day's prices of the listed positions", runDayPricesSection},
    {"History of a symbol: change, delete", runHistorySection},
}};

constexpr int kFirstEntryRow = 7;
constexpr int kEntryColumn = 7;
constexpr std::size_t kEntryWidth = 68;
constexpr int kMissingRow = 17;

constexpr std::string_view kTitle = "Portfolio, prices and the suite's files";
constexpr std::string_view kLegend =
    "  Up/Down  Enter  1-4 or S P D H choose      Esc returns to the menu";
constexpr std::string_view kPrompt =
    "Choose with the arrows and Enter, a number or a first letter; Esc leaves";

// Entries sit on every other row: index 0 on row 7, index 3 on row 13.
int entryRow(std::size_t index) { return kFirstEntryRow + 2 * static_cast<int>(index); }

void drawEntry(Screen& screen, std::size_t index, bool lit) {
  const std::string bar =
      "  " + std::to_string(index + 1) + "   " + std::string(kSections[index].title);
  screen.writePadded(entryRow(index), kEntryColumn, bar, kEntryWidth,
                     lit ? kHighlightColours : kLabelColours);
  // An unlit entry shows its number in the key colours, the bar's third character, such as '2' for
  // index 1.
  if (!lit) screen.write(entryRow(index), kEntryColumn + 2, bar.substr(2, 1), kKeyColours);
}

void showFirstScreen(Session& session, std::size_t highlighted) {
  Screen& screen = session.screen;
  screen.show(kTitle, kLegend, kPrompt);
  for (std::size_t index = 0; index < kSections.size(); ++index) {
    drawEntry(screen, index, index == highlighted);
  }
  // This is checked on every redraw, so the note disappears once a section has made the files.
  const std::vector<std::string> missing = missingSuiteFiles();
  if (!missing.empty()) {
    std::string names;
    for (const auto& name : missing) names += " " + name;
    screen.write(kMissingRow, kEntryColumn, "Missing here, made by 1 (Suite):", kKeyColours);
    screen.write(kMissingRow + 1, kEntryColumn, names, kKeyColours);
  }
}

// The entry a key chooses at once: its number or the first letter of its
// title.
std::optional<std::size_t> entryForKey(std::string_view key) {
  const char letter = typedLetter(key);
  // typedLetter gives 0 for a digit, so digits are taken through typedCharacter. Letters are
  // upper-cased to match the capital first letters S, P, D and H, so both '3' and 'd' choose index
  // 2.
  const char c = letter ? letter : typedCharacter(key);
  for (std::size_t index = 0; index < kSections.size(); ++index) {
    if (c == static_cast<char>('1' + index) || c == kSections[index].title[0]) return index;
  }
  return std::nullopt;
}

}  // namespace

SaveResult saveChange(Session& session, std::string_view file,
                      const recordmanager::RecordLayout& layout, const RecordChange& change,
                      recordmanager::WriteCounts& counts, const std::function<void()>& showAgain) {
  std::string error;
  const SaveResult result = writeChange(std::string(file), layout, change, counts, error);
  // The screen is shown again first, so that its redraw does not cover the error written next.
  if (result == SaveResult::kChangedElsewhere) showAgain();
  if (result != SaveResult::kSaved) session.screen.showError(error);
  return result;
}

void runPfmain(platform::Machine& machine, recordmanager::RecordService& records,
               const Settings& settings) {
  console::Console console(machine);
  Session session(machine, console, records, settings);
  std::size_t highlighted = 0;
  showFirstScreen(session, highlighted);
  for (;;) {
    const std::string key = session.screen.nextKey();
    if (key == kEscKey) session.screen.returnToMenu();
    std::optional<std::size_t> chosen = entryForKey(key);
    // Enter runs the entry that is lit.
    if (key == kEnterKey) chosen = highlighted;
    if (chosen) {
      highlighted = *chosen;
      kSections[highlighted].run(session);
      showFirstScreen(session, highlighted);
      continue;
    }
    const std::size_t last = kSections.size() - 1;
    std::size_t next = highlighted;
    // Up and Down wrap around: Up on entry 0 lights entry 3.
    if (key == kUpKey) next = highlighted == 0 ? last : highlighted - 1;
    if (key == kDownKey) next = highlighted == last ? 0 : highlighted + 1;
    if (key == kHomeKey) next = 0;
    if (key == kEndKey) next = last;
    // For any other key, next equals highlighted, so the same entry is drawn unlit and then lit
    // again, and nothing visible changes.
    drawEntry(session.screen, highlighted, false);
    drawEntry(session.screen, next, true);
    highlighted = next;
  }
}

}  // namespace pf::pfmain
