/*
 * Runs the suite's menu. Menu draws the screen (the image, or a plain fallback), each entry as a
 * bar, and a message on row 25, then loops on keys. Enter, a digit or a first letter goes to
 * choose. choose checks the entry's needed files through missingFiles and the program through the
 * finder before end starts it. A failed check shows a beeping error, which the next key replaces
 * with the prompt. highlighted_ is the state that drawing, movement and choosing share.
 */
#include "menu/menu.h"

#include <cctype>
#include <optional>

#include "console/console.h"
#include "console/display_detection.h"
#include "platform/pc_keys.h"
#include "suite/suite_files.h"

namespace pf::menu {
namespace {

using platform::kEnter;
using platform::kEscape;
namespace scan = platform::scan;

// The entries inside the screen's box (rows 6-15, columns 5-76): every
// second row from row 7, a bar of 68 columns from column 7.
constexpr int kFirstEntryRow = 7;
// The bar runs from column 7 for 68 columns, to column 74, inside the box's columns 5-76.
constexpr int kEntryColumn = 7;
constexpr std::size_t kEntryWidth = 68;
// The program name starts 44 columns into the bar, at screen column 7 + 44 = 51.
constexpr std::size_t kProgramColumn = 44;  // within the bar

constexpr int kBoxForeground = 7, kBoxBackground = 1;
constexpr int kKeyForeground = 14, kTitleForeground = 15;
constexpr int kHighlightForeground = 1, kHighlightBackground = 15;

// Row 25 as filescreen uses it: from column 5, at most 75 columns.
constexpr int kMessageColumn = 5;
// Matches filescreen's message line: columns 5-79.
constexpr std::size_t kMessageRoom = 75;
constexpr int kPromptForeground = 15, kErrorForeground = 12;

constexpr std::string_view kPrompt =
    "Choose with the arrows and Enter, a number or a first letter; Esc leaves";

// {"CONFIG.DAT", "HISTORY.DAT"} gives "CONFIG.DAT, HISTORY.DAT"; an empty list gives "".
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

class Menu {
 public:
  Menu(platform::Machine& machine, const ProgramFinder& findProgram)
      : machine_(machine), console_(machine, std::string(kMenuNotice)), findProgram_(findProgram) {}

  [[noreturn]] void run(std::string_view notice);

 private:
  void showScreen();
  void drawEntry(std::size_t index);
  void highlight(std::size_t index);
  void showMessage(std::string_view text, int foreground);
  void showError(std::string_view text);
  // The entry a key chooses at once (number, first letter), or none.
  std::optional<std::size_t> entryForKey(const std::string& key) const;
  // Moves the highlight for a movement key; false for any other key.
  bool moveHighlight(const std::string& key);
  // Starts the entry's program or leaves; returns only when it cannot.
  void choose(std::size_t index);
  [[noreturn]] void end(const std::string& program);

  platform::Machine& machine_;
  console::Console console_;
  // Kept by reference; run never returns, so the finder passed to runMenu stays alive for the
  // whole menu.
  const ProgramFinder& findProgram_;
  // Starts at 0, so Enter as the first key chooses entry 1.
  std::size_t highlighted_ = 0;
  // Set by showError; the next key clears it and puts the prompt back.
  bool showingError_ = false;
};

void Menu::showScreen() {
  console_.setDisplaySegment(
      console::detectDisplay(machine_.display.equipmentByte()).displaySegment);
  // The image is used only when it opens for reading; otherwise the fallback below draws the
  // screen.
  if (missingFiles(machine_.files, {suite::kMenuScreenFile}).empty()) {
    console_.showScreen(suite::kMenuScreenFile);
    return;
  }
  // Without its image the menu still works: blank rows in the image's
  // colours, the title and the notice line where the image has them.
  console_.setTextColor(kBoxForeground, kBoxBackground);
  // Blanks every row above the message row in the box colours.
  for (int row = 1; row < console::kMessageRow; ++row) {
    console_.moveCursor(row, 1);
    console_.writeText(std::string(platform::kColumns, ' '), false);
  }
  console_.moveCursor(2, 25);
  console_.setTextColor(kTitleForeground, kBoxBackground);
  console_.writeText("P O R T F O L I O   S E R I E S", false);
  console_.moveCursor(23, 3);
  console_.setTextColor(kKeyForeground, kBoxBackground);
  console_.writeText(kMenuNotice, false);
  // Black on black, so the cleared message line shows nothing.
  console_.setTextColor(0, 0);
  console_.clearMessageLine();
}

void Menu::drawEntry(std::size_t index) {
  const Entry& entry = menuEntries()[index];
  const bool lit = index == highlighted_;
  // For index 0 this is "  1   Export price history" padded to 44 columns, then "prnexport" padded
  // to 68. A longer title would be cut at column 44.
  std::string bar = "  " + std::to_string(index + 1) + "   " + std::string(entry.title);
  bar.resize(kProgramColumn, ' ');
  bar += entry.program;
  bar.resize(kEntryWidth, ' ');
  console_.moveCursor(kFirstEntryRow + 2 * static_cast<int>(index), kEntryColumn);
  const int background = lit ? kHighlightBackground : kBoxBackground;
  console_.setTextColor(lit ? kHighlightForeground : kKeyForeground, background);
  // The first three columns hold the entry number, in yellow unless the entry is lit.
  console_.writeText(bar.substr(0, 3), false);
  console_.setTextColor(lit ? kHighlightForeground : kTitleForeground, background);
  console_.writeText(bar.substr(3), false);
}

void Menu::highlight(std::size_t index) {
  const std::size_t before = highlighted_;
  highlighted_ = index;
  // The old entry is drawn first and the new one last, so when index equals before, the entry
  // still ends up lit.
  drawEntry(before);
  drawEntry(index);
}

void Menu::showMessage(std::string_view text, int foreground) {
  console_.setTextColor(foreground, 0);
  console_.clearMessageLine();
  console_.moveCursor(console::kMessageRow, kMessageColumn);
  console_.writeText(text.substr(0, kMessageRoom), false);
}

void Menu::showError(std::string_view text) {
  showMessage(text, kErrorForeground);
  console_.alertBeep(console::kMessageFrequency);
  showingError_ = true;
}

std::optional<std::size_t> Menu::entryForKey(const std::string& key) const {
  // Extended keys are two characters, so they never choose an entry directly.
  if (key.size() != 1) return std::nullopt;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  const auto& entries = menuEntries();
  for (std::size_t index = 0; index < entries.size(); ++index) {
    // The key is upper-cased and compared with the digit '1' + index and with the title's first
    // letter. For example, "m" becomes 'M' and matches "Manage..." at index 3.
    if (c == static_cast<char>('1' + index) || c == entries[index].title[0]) return index;
  }
  return std::nullopt;
}

bool Menu::moveHighlight(const std::string& key) {
  // Extended keys arrive as a NUL followed by the scan code.
  if (key.size() != 2 || key[0] != '\0') return false;  // not an extended key
  const std::size_t last = menuEntries().size() - 1;
  switch (key[1]) {
    case scan::kUp:
      // Up and Down wrap around: Up on entry 1 lights entry 5.
      highlight(highlighted_ == 0 ? last : highlighted_ - 1);
      return true;
    case scan::kDown:
      highlight(highlighted_ == last ? 0 : highlighted_ + 1);
      return true;
    case scan::kHome:
      highlight(0);
      return true;
    case scan::kEnd:
      highlight(last);
      return true;
    default:
      return false;
  }
}

void Menu::choose(std::size_t index) {
  highlight(index);
  const Entry& entry = menuEntries()[index];
  // The leave entry has no program, and end("") does not come back.
  if (entry.program.empty()) end("");
  const std::string program(entry.program);
  // Needed files are checked before the finder, so an entry with both problems reports the missing
  // files.
  const std::vector<std::string> missing = missingFiles(machine_.files, entry.neededFiles);
  if (!missing.empty()) {
    showError("Missing here for " + program + ": " + joined(missing));
  } else if (!findProgram_(program)) {
    showError(program + ": program not found, neither next to PFMENU nor on PATH");
  } else {
    end(program);
  }
}

void Menu::end(const std::string& program) {
  // Nothing of the menu's talk is left on the terminal.
  console_.setTextColor(0, 0);
  // The whole row is cleared, column 80 included.
  console_.clearMessageLine(console::MessageLineSpan::kWholeRow);
  if (program.empty()) console_.endProgram(0);
  console_.startProgram(program);
}

void Menu::run(std::string_view notice) {
  showScreen();
  for (std::size_t index = 0; index < menuEntries().size(); ++index) drawEntry(index);
  // The three data files and the menu image are checked once at start; a non-empty notice is shown
  // in place of this list.
  const std::vector<std::string> missing =
      missingFiles(machine_.files, {suite::kConfigurationFile, suite::kPositionsFile,
                                    suite::kHistoryFile, suite::kMenuScreenFile});
  if (!notice.empty()) {
    showError(notice);
  } else if (!missing.empty()) {
    showError("Missing here: " + joined(missing));
  } else {
    showMessage(kPrompt, kPromptForeground);
  }
  for (;;) {
    const std::string key = console_.waitKey();
    // The key that clears an error is still acted on below.
    if (showingError_) {
      showingError_ = false;
      showMessage(kPrompt, kPromptForeground);
    }
    if (platform::isKey(key, kEscape)) end("");
    if (platform::isKey(key, kEnter)) {
      choose(highlighted_);
    } else if (const auto index = entryForKey(key)) {
      choose(*index);
    } else {
      // Keys that neither choose nor move are ignored.
      moveHighlight(key);
    }
  }
}

}  // namespace

const std::vector<Entry>& menuEntries() {
  // Built once. The order sets each entry's number and row, and the first letters of the titles
  // must stay distinct for entryForKey.
  static const std::vector<Entry> entries{
      {"Export price history",
       "prnexport",
       {suite::kConfigurationFile, suite::kPositionsFile, suite::kHistoryFile,
        suite::kSelectionScreenFile}},
      {"File information and backup", "filescreen", {suite::kFilesScreenFile}},
      {"Price charts", "pfchart", {suite::kConfigurationFile}},
      {"Manage the portfolio, prices, set-up", "pfmain", {}},
      {"Leave the suite", "", {}},
  };
  return entries;
}

std::vector<std::string> missingFiles(platform::FileService& files,
                                      const std::vector<std::string_view>& names) {
  std::vector<std::string> missing;
  for (const std::string_view name : names) {
    platform::FileHandle handle;
    // A name counts as present only if it opens for reading; the handle is closed at once.
    if (files.openForReading(name, handle) == platform::kNoError) {
      files.close(handle);
    } else {
      missing.emplace_back(name);
    }
  }
  return missing;
}

void runMenu(platform::Machine& machine, const ProgramFinder& findProgram,
             std::string_view notice) {
  // The temporary Menu lives for the whole run, since run never returns.
  Menu(machine, findProgram).run(notice);
}

}  // namespace pf::menu
