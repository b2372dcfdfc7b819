// The suite's set-up: CONFIG.DAT's five items, and the files a suite
// needs made where they are missing.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "pfmain/form.h"
#include "pfmain/keys.h"
#include "pfmain/session.h"
#include "pfmain/suite_setup.h"
#include "pfmain/text_field.h"
#include "suite/suite_files.h"

namespace pf::pfmain {
namespace {

// The five items take rows 7 to 11 (item 0 on row 7), with their heading on row 6, the host path
// on row 13 and the file list on rows 15 to 17. A field starting at column 26 and 52 wide ends at
// column 77.
constexpr int kFirstItemRow = 7;
constexpr int kLabelColumn = 5;
constexpr int kFieldColumn = 26;
constexpr std::size_t kFieldWidth = 52;
constexpr int kHostPathRow = 13;
constexpr int kFilesRow = 15;

constexpr std::array<std::string_view, suite::kConfigurationItems> kItemLabels{
    "1 Suite name", "2 User", "3 Version", "4 Export drive", "5 Export directory"};

constexpr std::string_view kLegend =
    "Tab/Enter/arrows move  F2 saves CONFIG.DAT  F5 makes missing files  Esc back";
constexpr std::string_view kPrompt =
    "Items 4 and 5: where prnexport writes .PRN files; C: is this machine's /";

int itemRow(std::size_t item) { return kFirstItemRow + static_cast<int>(item); }

// stat follows symbolic links, so a link to a directory counts as one; any stat failure counts as
// no directory.
bool isDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The export drive field is one column wide and takes one character. The other fields take up to
// suite::kMostItemCharacters and show them in 52 columns, showing the end of a longer value.
std::vector<FormField> itemFields() {
  std::vector<FormField> fields;
  for (std::size_t item = 0; item < kItemLabels.size(); ++item) {
    const bool drive = item == kExportDriveItem;
    fields.push_back({std::string(kItemLabels[item]), itemRow(item), kLabelColumn, kFieldColumn,
                      drive ? 1 : kFieldWidth, TextField(drive ? 1 : suite::kMostItemCharacters),
                      false});
  }
  return fields;
}

// Shows CONFIG.DAT's items in a Form. changed_ is true while the form holds anything not yet
// saved, so that Esc asks before dropping it.
class SuiteSection {
 public:
  explicit SuiteSection(Session& session)
      : session_(session), screen_(session.screen), form_(session.screen, itemFields()) {}

  void run();

 private:
  void load();
  void drawHostPath();
  void drawFiles();
  // Saves CONFIG.DAT; false when it was not saved.
  bool save();
  void makeMissingFiles();

  Session& session_;
  Screen& screen_;
  Form form_;
  bool changed_ = false;
};

void SuiteSection::load() {
  ConfigurationItems items;
  bool missing = false;
  const std::string problem =
      readConfiguration(session_.machine.files, session_.settings.currentDirectory, items, missing);
  for (std::size_t item = 0; item < items.size(); ++item) form_[item].text.set(items[item]);
  // A missing CONFIG.DAT counts as unsaved, so leaving without F2 asks first.
  changed_ = missing;
  if (!problem.empty()) {
    screen_.showError(problem);
  } else if (missing) {
    screen_.showResult("No CONFIG.DAT here yet: these are a new suite's items; F2 saves them");
  }
}

// Uses the values on the form, trimmed, not what is saved, so it shows the effect of typing before
// F2. Padding to 74 columns (5 to 78) blanks what a longer earlier line left.
void SuiteSection::drawHostPath() {
  std::string problem;
  const std::string host =
      exportDirectory(session_.machine.drives, trimmed(form_.value(kExportDriveItem)),
                      trimmed(form_.value(kExportDirItem)), problem);
  std::string text = "On this machine: ";
  if (!problem.empty()) {
    text += problem;
  } else {
    text += host + (isDirectory(host) ? "  (there)" : "  (missing: F2 offers to make it)");
  }
  screen_.writePadded(kHostPathRow, kLabelColumn, text, kRightColumn - kLabelColumn + 1,
                      kTextColours);
}

// CONFIG.DAT only ever appears on the "Here" line, because missingSuiteFiles does not list it; the
// record files and screen images go on one line or the other.
void SuiteSection::drawFiles() {
  const std::vector<std::string> missing = missingSuiteFiles();
  std::string present = "Here:";
  std::string absent = missing.empty() ? "Missing: none" : "Missing:";
  std::error_code ignored;
  if (std::filesystem::exists(std::string(suite::kConfigurationFile), ignored)) {
    present += " " + std::string(suite::kConfigurationFile);
  }
  std::vector<std::string_view> names(suite::kRecordFiles.begin(), suite::kRecordFiles.end());
  names.insert(names.end(), suite::kScreenImages.begin(), suite::kScreenImages.end());
  std::size_t presentImages = 0, absentImages = 0;
  // The two lines as they stand before any file name is added, so that a line too long can be
  // built again from them.
  const std::string presentData = present, absentData = absent;
  for (const std::string_view name : names) {
    const bool here = std::find(missing.begin(), missing.end(), name) == missing.end();
    (here ? present : absent) += " " + std::string(name);
    if (name.ends_with(".SCR")) ++(here ? presentImages : absentImages);
  }
  // Where the names do not fit on their row, the screen images are counted.
  const std::size_t room = kRightColumn - kLabelColumn + 1;
  // A line wider than 74 columns is rebuilt with only the names not ending in ".SCR" and a count
  // of the images, e.g. "Missing: PORT.DAT and 3 screen images". The shorter line is not measured
  // again; write cuts it at column 78.
  auto fitted = [&](const std::string& line, const std::string& data, std::size_t images,
                    bool wanted) {
    if (line.size() <= room) return line;
    std::string shorter = data;
    for (const std::string_view name : names) {
      const bool here = std::find(missing.begin(), missing.end(), name) == missing.end();
      if (here == wanted && !name.ends_with(".SCR")) shorter += " " + std::string(name);
    }
    return shorter + " and " + std::to_string(images) + " screen images";
  };
  present = fitted(present, presentData, presentImages, true);
  absent = fitted(absent, absentData, absentImages, false);
  screen_.clearRows(kFilesRow, kFilesRow + 2);
  screen_.write(kFilesRow, kLabelColumn, "The suite's files (F5 makes those missing)",
                kLabelColours);
  screen_.write(kFilesRow + 1, kLabelColumn, present, kTextColours);
  // The "Missing" line is yellow while anything is missing.
  screen_.write(kFilesRow + 2, kLabelColumn, absent, missing.empty() ? kTextColours : kKeyColours);
}

// The items are trimmed and the drive letter upper-cased before any check, so the checks and the
// saved file see the same values. The drive and directory must resolve first, then the items must
// fit CONFIG.DAT, then the export directory is looked at.
bool SuiteSection::save() {
  ConfigurationItems items;
  for (std::size_t item = 0; item < items.size(); ++item) {
    items[item] = std::string(trimmed(form_.value(item)));
  }
  for (char& c : items[kExportDriveItem]) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  std::string problem;
  const std::string host = exportDirectory(session_.machine.drives, items[kExportDriveItem],
                                           items[kExportDirItem], problem);
  // An empty text from configurationText is reported as a double quote in an item.
  if (problem.empty() && suite::configurationText(items).empty()) {
    problem = "an item holds a double quote, which CONFIG.DAT cannot keep";
  }
  if (!problem.empty()) {
    screen_.showError("Not saved: " + problem);
    return false;
  }
  std::string note;
  // isDirectory is false both for a missing path and for another kind of entry. exists tells them
  // apart: an entry in the way refuses the save, and a missing directory is offered, with any
  // missing parents, by create_directories. Declining still saves, with a note.
  if (!isDirectory(host)) {
    std::error_code failed;
    if (std::filesystem::exists(host, failed)) {
      screen_.showError("Not saved: " + host + " is not a directory");
      return false;
    }
    if (screen_.confirm(host + " does not exist. Make it?")) {
      std::filesystem::create_directories(host, failed);
      if (failed) {
        screen_.showError("Not saved: " + host + " cannot be made: " + failed.message());
        return false;
      }
    } else {
      note = "; the export directory does not exist yet";
    }
  }
  std::string failure;
  if (!suite::writeConfiguration(session_.settings.currentDirectory, items, failure)) {
    screen_.showError("Not saved: " + failure);
    return false;
  }
  // The cleaned values go back into the form so that it shows what CONFIG.DAT now holds. The host
  // path and the file list are redrawn because a directory may just have been made.
  for (std::size_t item = 0; item < items.size(); ++item) form_[item].text.set(items[item]);
  form_.draw();
  changed_ = false;
  drawHostPath();
  drawFiles();
  screen_.showResult("CONFIG.DAT saved" + note);
  return true;
}

void SuiteSection::makeMissingFiles() {
  const std::string problems =
      createMissingFiles(session_.settings.screensDir, session_.settings.currentDirectory);
  // The list is redrawn even when something failed, so it shows what exists after a partial
  // success.
  drawFiles();
  if (problems.empty()) {
    screen_.showResult("The suite's files are all here");
  } else {
    screen_.showError(problems);
  }
}

// Enter on the last item saves like F2. A failed save leaves changed_ true, so Esc still asks. Esc
// leaves at once only when nothing is unsaved, and otherwise only after Y.
void SuiteSection::run() {
  screen_.show("The suite: CONFIG.DAT and the suite's files", kLegend, kPrompt);
  screen_.write(kFirstItemRow - 1, kLabelColumn, "CONFIG.DAT", kLabelColours);
  load();
  form_.moveTo(0);
  form_.draw();
  drawHostPath();
  drawFiles();
  for (;;) {
    const std::string key = form_.nextKey();
    bool edited = false;
    if (key == kEscKey) {
      if (!changed_ || screen_.confirm("Leave without saving CONFIG.DAT?")) return;
    } else if (key == kF2Key || (key == kEnterKey && form_.onLast())) {
      save();
    } else if (key == kF5Key) {
      makeMissingFiles();
    } else if (form_.handle(key, edited) && edited) {
      changed_ = true;
      // Items 3 and 4, the export drive and directory, are the last two, so an edit to either
      // redraws the host path.
      if (form_.current() >= kExportDriveItem) drawHostPath();
    }
  }
}

}  // namespace

// A new SuiteSection for each visit, so CONFIG.DAT is read afresh every time.
void runSuiteSection(Session& session) { SuiteSection(session).run(); }

}  // namespace pf::pfmain
