#ifndef PF_FILESCREEN_FILE_OPERATIONS_H_
#define PF_FILESCREEN_FILE_OPERATIONS_H_

#include "console/console.h"

namespace pf::filescreen {

// The menu of the file operations on the message line: L lists the
// suite's files, B backs the data files up, R restores them; Esc returns
// to the caller. Keys are taken in either case; other keys beep.
void offerFileOperations(console::Console& console);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_FILE_OPERATIONS_H_
