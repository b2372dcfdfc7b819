#ifndef PF_FILESCREEN_DRIVE_QUERIES_H_
#define PF_FILESCREEN_DRIVE_QUERIES_H_

#include <cstdint>
#include <string>

#include "platform/dos_interrupts.h"

namespace pf::filescreen {

// Asks DOS for the current drive and the number of logical drives.
// `driveLetter` becomes the current drive's letter ("C") and `driveCount`
// one less than the number of logical drives DOS reports. The current
// drive stays current.
void queryDrives(platform::InterruptService& dos, std::string& driveLetter,
                 std::int16_t& driveCount);

// Asks DOS for the current directory of drive `driveNumber` (0 the
// default drive, 1 A:, 2 B:, ...). `directory` becomes "\" followed by the
// path ("\" for the root), at most 64 characters; or the empty text when
// DOS refuses.
void queryDirectory(platform::InterruptService& dos, std::int16_t driveNumber,
                    std::string& directory);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_DRIVE_QUERIES_H_
