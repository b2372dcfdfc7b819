#ifndef PF_FILESCREEN_BACKUP_RESTORE_H_
#define PF_FILESCREEN_BACKUP_RESTORE_H_

#include <chrono>
#include <string>

#include "filescreen/message_line.h"
#include "platform/drive_table.h"
#include "platform/file_service.h"

namespace pf::filescreen {

// The longest drive-and-directory text the user may type: far more than
// a DOS path (64), room for a host path such as /media/ann/USB/backup.
inline constexpr std::size_t kMaximumPlace = 255;

// How long a backup or a restore waits, with a message on the message
// line, while another program (an import) is changing the data files
// before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{10000};

// Copies the data files of the current directory to a drive and directory
// the user types on the message line, starting from `place`, which then
// becomes what was typed. The data files are read under the suite
// directory's lock, so that an import never changes them half-way; each
// copy takes the permissions of its data file. Asks before replacing data
// files there, prompts for a disk while the drive is not ready, and
// verifies every copy. No data file at the backup is ever half-written:
// either all copies are made, or (when copying fails) the backup stays as
// it was. Every outcome is reported on the message line.
//
// A record file that names a table on a database server (its records kept
// there, suite/database_records.h) is backed up as a record file of our
// own holding the table's records, all the tables read whole in one state
// of them (no writer of them between its first change and its commit,
// waiting up to `lockWait` for one), so that a backup is a plain set of
// files wherever the suite keeps its records; a table that cannot be read
// fails the backup.
void backUpDataFiles(MessageLine& line, platform::FileService& files, std::string& place,
                     std::chrono::milliseconds lockWait = kLockWait);

// Copies the data files back from a backup at a drive and directory the
// user types (starting from `place`), after a question. Only regular files
// are taken, never a link; CONFIG.DAT must read as five items and PORT.DAT
// and HISTORY.DAT as record files of their layouts whose every record
// reads back, or nothing is replaced and the file and its problem are
// named. Under the suite directory's lock all three files are put in place
// together (suite/restore_set.h): whatever ends the program, the data
// files are all as they were or all as the backup has them, the next
// start finishing what a killed run began. Each restored file keeps the
// permissions of the data file it replaces. `drives` turns the copies'
// names into the host paths the record manager reads.
//
// Where the suite's PORT.DAT and HISTORY.DAT name tables on a server, the
// backup's records go into those tables instead, both or neither (one
// transaction on one connection, waiting up to `lockWait` for a writer of
// them to finish; tables on two servers are refused), and
// the files that name them stay; then CONFIG.DAT is put in place. A run
// that ends between the tables' commit and CONFIG.DAT's rename leaves the
// tables restored and CONFIG.DAT as it was. A backup's record file that
// itself names a table holds no records and is refused.
void restoreDataFiles(MessageLine& line, platform::FileService& files,
                      const platform::DriveTable& drives, std::string& place,
                      std::chrono::milliseconds lockWait = kLockWait);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_BACKUP_RESTORE_H_
