#ifndef PF_FILESCREEN_FILE_LIST_H_
#define PF_FILESCREEN_FILE_LIST_H_

#include <cstdint>
#include <string>

#include "console/console.h"
#include "filescreen/message_line.h"
#include "platform/file_service.h"

namespace pf::filescreen {

// Shows the suite's files in the current directory inside the operations
// box, each with its size and date, or where its records are when it names
// a table on a database server, or as not found, and the free space of
// the drive, until the user presses a key.
void listSuiteFiles(console::Console& console, MessageLine& line, platform::FileService& files);

// `number` with a comma between each group of three digits: 1,234,567.
std::string withThousands(std::uint64_t number);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_FILE_LIST_H_
