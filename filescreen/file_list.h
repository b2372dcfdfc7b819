#ifndef PF_FILESCREEN_FILE_LIST_H_
#define PF_FILESCREEN_FILE_LIST_H_

#include <cstdint>
#include <string>

#include "filescreen/message_line.h"
#include "platform/file_service.h"

namespace pf::filescreen {

// Shows the suite's files in the current directory on the message line,
// one page a file (its size and date, or that it is missing) and a last
// page with the drive's free space; any key turns the page, Esc ends the
// list.
void listSuiteFiles(MessageLine& line, platform::FileService& files);

// `number` with a comma between each group of three digits: 1,234,567.
std::string withThousands(std::uint64_t number);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_FILE_LIST_H_
