#include "filescreen/file_list.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "filescreen/file_transfer.h"
#include "filescreen/suite_files.h"

namespace pf::filescreen {
namespace {

constexpr std::size_t kNameWidth = 13;
constexpr std::size_t kPageWidth = 64;  // the page number follows

std::string padded(std::string text, std::size_t width) {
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

std::string entryText(std::string_view name, const std::vector<platform::DirectoryEntry>& entries) {
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
    return entry.name == name && !entry.directory;
  });
  std::string text = padded(std::string(name), kNameWidth);
  if (it == entries.end()) return text + "not found";
  return text + rightAligned(withThousands(it->size), 15) + " bytes  " + dateText(it->modified);
}

// Shows one page; false when the user pressed Esc.
bool showPage(MessageLine& line, const std::string& text, std::size_t page, std::size_t pages) {
  line.show(padded(text, kPageWidth) + "(" + std::to_string(page) + " of " +
            std::to_string(pages) + ")");
  return line.readKey() != std::string(1, kEscape);
}

}  // namespace

std::string withThousands(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

void listSuiteFiles(MessageLine& line, platform::FileService& files) {
  std::vector<platform::DirectoryEntry> entries;
  std::uint64_t free = 0;
  platform::ErrorNumber error = files.list(".", entries);
  if (error == platform::kNoError) error = files.freeSpace(".", free);
  if (error != platform::kNoError) {
    return line.error("Current directory: " + describeOutcome(error));
  }
  const std::size_t pages = kSuiteFiles.size() + 1;
  for (std::size_t i = 0; i < kSuiteFiles.size(); ++i) {
    if (!showPage(line, entryText(kSuiteFiles[i], entries), i + 1, pages)) return;
  }
  showPage(line, "Free space: " + withThousands(free) + " bytes", pages, pages);
}

}  // namespace pf::filescreen
