/*
 * Shows the menu once, then loops: it prompts, takes one key and dispatches it until Esc returns.
 * `place` lives for the whole loop, so backup and restore share the place last typed.
 */
#include "filescreen/file_operations.h"

#include <cctype>
#include <string>

#include "filescreen/backup_restore.h"
#include "filescreen/file_list.h"
#include "filescreen/message_line.h"
#include "filescreen/operations_box.h"

namespace pf::filescreen {

void offerFileOperations(console::Console& console) {
  MessageLine line(console);
  platform::FileService& files = console.machine().files;
  // Where backups go and come from; the last place typed is offered next.
  std::string place = "A:\\";
  showOperationsMenu(console);
  for (;;) {
    line.show("Press L, B, R or Esc");
    const std::string key = console.waitKey();
    // Keys longer than one character become 0 and beep. toupper makes lowercase letters work too.
    switch (key.size() == 1 ? std::toupper(static_cast<unsigned char>(key[0])) : 0) {
      case 'L':
        listSuiteFiles(console, line, files);
        // The listing cleared the box, so the menu is drawn again.
        showOperationsMenu(console);
        break;
      case 'B':
        backUpDataFiles(line, files, place);
        break;
      case 'R':
        restoreDataFiles(line, files, console.machine().drives, place);
        break;
      case platform::kEscape:
        return;
      default:
        console.alertBeep(console::kMessageFrequency);
    }
  }
}

}  // namespace pf::filescreen
