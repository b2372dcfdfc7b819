#ifndef PF_FILESCREEN_BACKUP_RESTORE_H_
#define PF_FILESCREEN_BACKUP_RESTORE_H_

#include <string>

#include "filescreen/message_line.h"
#include "platform/file_service.h"

namespace pf::filescreen {

// The longest drive-and-directory text the user may type.
inline constexpr std::size_t kMaximumPlace = 64;

// Copies the data files of the current directory to a drive and directory
// the user types on the message line, starting from `place`, which then
// becomes what was typed. Asks before replacing data files there, prompts
// for a disk while the drive is not ready, and verifies every copy. No
// data file at the backup is ever half-written: either all copies are
// made, or (when copying fails) the backup stays as it was. Every outcome
// is reported on the message line.
void backUpDataFiles(MessageLine& line, platform::FileService& files, std::string& place);

// Copies the data files back from a backup at a drive and directory the
// user types (starting from `place`), after a question, replacing each
// data file in the current directory in one step: whatever fails, each
// data file is whole, either as it was or as the backup has it.
void restoreDataFiles(MessageLine& line, platform::FileService& files, std::string& place);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_BACKUP_RESTORE_H_
