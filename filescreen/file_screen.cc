/*
 * Picks the display segment from the equipment byte, shows the screen image, and writes the drive
 * list and current directory at fixed places. It then runs the file operations and returns to the
 * menu.
 */
#include "filescreen/file_screen.h"

#include "console/console.h"
#include "console/display_detection.h"
#include "filescreen/drive_queries.h"
#include "filescreen/file_operations.h"
#include "suite/suite_files.h"

namespace pf::filescreen {
namespace {

constexpr int kDriveListRow = 17;
constexpr int kDirectoryRow = 18;
constexpr int kInfoColumn = 43;
constexpr std::size_t kDirectoryWidth = 35;  // columns 43-77
constexpr int kLongestDriveList = 7;

}  // namespace

std::string driveListText(int driveCount) {
  // driveCount is one less than DOS reports, so 3 gives "A: B: C:". Zero, negative and anything
  // above 7 give the fallback text.
  if (driveCount < 1 || driveCount > kLongestDriveList) return "UNABLE TO DETERMINE";
  std::string list;
  for (int drive = 0; drive < driveCount; ++drive) {
    if (drive > 0) list += ' ';
    list += static_cast<char>('A' + drive);
    list += ':';
  }
  return list;
}

void runFileScreen(platform::Machine& machine, platform::InterruptService& dos) {
  console::Console console(machine, std::string(console::kNoticeText));
  console.setDisplaySegment(console::detectDisplay(machine.display.equipmentByte()).displaySegment);
  console.showScreen(suite::kFilesScreenFile);

  std::string driveLetter;  // not shown
  std::int16_t driveCount = 0;
  queryDrives(dos, driveLetter, driveCount);
  console.moveCursor(kDriveListRow, kInfoColumn);
  console.writeText(driveListText(driveCount), true);

  std::string directory;
  queryDirectory(dos, 0, directory);
  console.moveCursor(kDirectoryRow, kInfoColumn);
  // The cut keeps a long path within columns 43-77.
  console.writeText(directory.substr(0, kDirectoryWidth), false);

  offerFileOperations(console);
  console.returnToMenu(console::LeftMessage::kBlanked);
}

}  // namespace pf::filescreen
