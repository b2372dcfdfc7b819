#ifndef PF_FILESCREEN_FILE_OPERATIONS_H_
#define PF_FILESCREEN_FILE_OPERATIONS_H_

#include "console/console.h"

namespace pf::filescreen {

// The file operations: their menu inside the screen's operations box, the
// choice on the message line. L lists the suite's files, B backs the data
// files up, R restores them; Esc returns to the caller. Keys are taken in
// either case; other keys beep.
void offerFileOperations(console::Console& console);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_FILE_OPERATIONS_H_
