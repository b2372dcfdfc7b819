/*
 * Lists each name in suite::kSuiteFiles on one line of the operations box. Each line holds the
 * name padded to a fixed width, then either the comma-grouped size and local date, or the table
 * place when the file names a table, or "not found". The free space of the drive follows below.
 * The directory listing and the free-space query both run before the box is cleared, so a failure
 * only puts an error on the message line.
 */
#include "filescreen/file_list.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "filescreen/file_transfer.h"
#include "filescreen/operations_box.h"
#include "suite/database_records.h"
#include "suite/suite_files.h"

namespace pf::filescreen {
namespace {

constexpr std::size_t kNameWidth = 13;

std::string padded(std::string text, std::size_t width) {
  // Text longer than the width is returned whole, never cut.
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// "12-31-2026 14:05", local time.
std::string dateText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m-%d-%Y %H:%M", &local);
  return text;
}

std::string entryText(platform::FileService& files, std::string_view name,
                      const std::vector<platform::DirectoryEntry>& entries) {
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
    // Only entries that are not directories match, so a directory carrying a suite file's name is
    // listed as not found.
    return entry.name == name && !entry.directory;
  });
  std::string text = padded(std::string(name), kNameWidth);
  if (it == entries.end()) return text + "not found";
  // A data file that names a table says where the records are instead.
  if (it->size <= suite::tableNameFileLimit()) {
    if (std::string place = suite::tablePlace(tableFileText(files, name)); !place.empty())
      return text + place;
  }
  return text + rightAligned(withThousands(it->size), 15) + " bytes  " + dateText(it->modified);
}

}  // namespace

std::string withThousands(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose remaining count is a multiple of three. For 1234567
    // that is before i=1 (6 left) and i=4 (3 left), giving 1,234,567. The i > 0 check keeps 123456
    // from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

void listSuiteFiles(console::Console& console, MessageLine& line, platform::FileService& files) {
  std::vector<platform::DirectoryEntry> entries;
  std::uint64_t free = 0;
  platform::ErrorNumber error = files.list(".", entries);
  // The first error wins; free space is asked only when the listing succeeded.
  if (error == platform::kNoError) error = files.freeSpace(".", free);
  if (error != platform::kNoError) {
    return line.error("Current directory: " + describeOutcome(error));
  }
  clearBox(console);
  int row = 2;
  for (std::string_view name : suite::kSuiteFiles)
    writeBoxLine(console, row++, entryText(files, name, entries));
  // row + 1 leaves one blank line after the last file.
  writeBoxLine(console, row + 1, "Free space on the drive: " + withThousands(free) + " bytes");
  line.show("Press any key to return to the file operations");
  console.waitAnyKey();
}

}  // namespace pf::filescreen
