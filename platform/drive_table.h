#ifndef PF_PLATFORM_DRIVE_TABLE_H_
#define PF_PLATFORM_DRIVE_TABLE_H_

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error_numbers.h"

namespace pf::platform {

// DOS takes both "\" and "/" between the names of a path in its file
// functions, so "C:/home/ann/charts" is "C:\home\ann\charts".
inline constexpr std::string_view kDosSeparators = "\\/";
inline bool isDosSeparator(char c) { return c == '\\' || c == '/'; }

// The separator to join a name to `path` with: "/" when the last
// separator in `path` is one, else "\" (the DOS programs' own).
char dosSeparatorOf(std::string_view path);

// The stand-in's drive letters. C: is the host's root, so C:\home\ann is
// /home/ann, and it is the current drive: its current directory is the
// host's. C: is never mounted elsewhere, so that every answer about it
// (paths, the current directory) names the same host place. Other letters
// are mounted on host directories by the drive setting (see fromSetting).
// A letter whose directory is missing is a drive that is not ready.
class DriveTable {
 public:
  DriveTable();

  // The largest drive setting file read, the longest host directory a
  // mount line may name, and the longest host path a DOS path may resolve
  // to (the host's own limit, less its terminating zero).
  static constexpr std::size_t kMaxSettingBytes = 64 * 1024;
  static constexpr std::size_t kMaxHostDirectory = 4095;
  static constexpr std::size_t kMaxHostPath = 4095;

  // The table with the mounts of the drive setting: the file named by the
  // environment variable PFSUITE_DRIVES, else ~/.config/pfsuite/drives.
  // Each line "mount X /host/dir"; blank lines and lines starting with #
  // are ignored. Each line that cannot be taken is reported in `problems`
  // ("FILE line N: ..." and a newline) and mounts nothing; a file larger
  // than kMaxSettingBytes is reported and mounts nothing at all.
  static DriveTable fromSetting(std::string& problems);

  // Reads mount lines from `text` into this table; `source` names the
  // text in problems. A "mount C" line is refused.
  void readMounts(std::string_view text, std::string_view source, std::string& problems);

  // Maps `letter` (A-Z, either case, but not C) to `hostDirectory`.
  void mount(char letter, std::string hostDirectory);

  // The host directory of `letter`, if the letter is mapped.
  std::optional<std::string> hostDirectory(char letter) const;

  // The number of logical drives DOS reports: at least 5 (A: to E:), or
  // the last mapped letter and one more (9, A: to I:, when H: is the last),
  // so that the drives below the count reported are every mapped drive.
  int logicalDriveCount() const;

  // The current drive, 'C'.
  char currentDrive() const { return 'C'; }

  // The current directory of `letter` as DOS gives it: without drive and
  // leading "\", "\" between names; "" for the root. Fails with
  // kDiskNotReady for a letter that is not ready.
  ErrorNumber currentDirectory(char letter, std::string& directory) const;

  // Turns a DOS path ("CONFIG.DAT", "C:\CHARTS\IBM    .PRN") into a host
  // path. "\" and "/" both separate names, in any mix, and a doubled one
  // counts once, so "/home/ann/charts" (on the current drive, C:, the
  // host's root) is the host path /home/ann/charts. Blanks that end a
  // name's main part or extension are dropped, as the DOS file system
  // drops them. Fails with kDiskNotReady for a drive that is not mapped or
  // whose directory is missing, kBadFileName for a name that holds a
  // control character or nothing but dots where a name is needed, and for
  // a host path longer than kMaxHostPath. A name without a drive stays
  // relative to the host's current directory. ".." never leaves a drive's
  // directory.
  ErrorNumber resolve(std::string_view dosPath, std::string& hostPath) const;

 private:
  std::map<char, std::string> mounts_;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_DRIVE_TABLE_H_
