/*
 * Maps drive letters to host directories, with C: fixed at "/", and answers DOS path and
 * current-directory questions in host terms. readMounts parses setting text line by line and
 * passes each line to mountProblem before calling mount. fromSetting finds the setting file and
 * limits its size before handing it to readMounts. resolve splits a DOS path on either separator,
 * handles "." and "..", trims each name with dosTrimmedName and joins the names to the drive's
 * root, or leaves them relative when no root applies.
 */
#include "platform/drive_table.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/quoted_value.h"

namespace pf::platform {
namespace {

// The error_code overload makes a missing or unreadable path answer false rather than throw.
bool isDirectory(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// Drops the blanks that end a name's main part and its extension.
std::string dosTrimmedName(std::string_view name) {
  const auto dot = name.rfind('.');
  auto trimEnd = [](std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
  };
  // "IBM    .PRN" becomes "IBM.PRN" and "NAME .  " becomes "NAME". ".profile" and ".." have no
  // extension to split, so only their trailing blanks go.
  if (dot == std::string_view::npos || dot == 0 ||
      name.find_first_not_of('.') == std::string_view::npos) {
    return trimEnd(name);
  }
  std::string extension = trimEnd(name.substr(dot + 1));
  std::string main = trimEnd(name.substr(0, dot));
  return extension.empty() ? main : main + "." + extension;
}

bool isAcceptableName(std::string_view name) {
  for (unsigned char c : name) {
    // Control bytes 0x00-0x1F and DEL are refused; bytes from 0x80 up pass.
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// The names of `path` between its separators; empty names (doubled
// separators) are dropped.
std::vector<std::string_view> splitOnSeparators(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // "a//b\" splits into "a" and "b"; an empty path yields no names.
  while (start <= path.size()) {
    const std::size_t end = path.find_first_of(kDosSeparators, start);
    const std::size_t stop = end == std::string_view::npos ? path.size() : end;
    if (stop > start) parts.push_back(path.substr(start, stop - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// What is wrong with the mount line `letter` `directory`; "" when nothing.
std::string mountProblem(std::string_view verb, std::string letter, std::string_view directory) {
  // A trailing colon is allowed, so "D:" and "D" name the same drive.
  if (!letter.empty() && letter.back() == ':') letter.pop_back();
  if (verb != "mount" || letter.size() != 1 ||
      !std::isalpha(static_cast<unsigned char>(letter[0])) || directory.empty() ||
      directory[0] != '/') {
    return "expected \"mount X /host/directory\"";
  }
  // The test is case-insensitive, so "mount c /x" is refused too.
  if (std::toupper(static_cast<unsigned char>(letter[0])) == 'C') {
    return "drive C: is the host's root and cannot be mounted elsewhere";
  }
  // A host path ends at its first NUL: "/tmp<NUL>x" would mount /tmp.
  if (directory.find('\0') != std::string_view::npos) {
    return "the host directory holds a NUL byte";
  }
  if (directory.size() > DriveTable::kMaxHostDirectory) {
    return "the host directory is longer than " + std::to_string(DriveTable::kMaxHostDirectory) +
           " bytes";
  }
  return "";
}

}  // namespace

DriveTable::DriveTable() { mounts_['C'] = "/"; }

void DriveTable::mount(char letter, std::string hostDirectory) {
  while (hostDirectory.size() > 1 && hostDirectory.back() == '/') hostDirectory.pop_back();
  mounts_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] =
      std::move(hostDirectory);
}

std::optional<std::string> DriveTable::hostDirectory(char letter) const {
  auto it = mounts_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (it == mounts_.end()) return std::nullopt;
  return it->second;
}

int DriveTable::logicalDriveCount() const {
  // One past the last mounted letter: a program that lists one drive
  // fewer than DOS reports (as the DOS programs of the suite do) then
  // still lists every mounted drive.
  int count = 5;
  // With C: and H: mounted the count is max(5, 4, 9) = 9; C: alone gives 4, so 5 wins.
  for (const auto& [letter, directory] : mounts_) count = std::max(count, letter - 'A' + 2);
  return count;
}

void DriveTable::readMounts(std::string_view text, std::string_view source, std::string& problems) {
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still read; npos consumes the rest of the text.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank and comment lines are counted too, so reported numbers match the file's lines.
    ++number;
    std::istringstream words{std::string(line)};
    std::string verb, letter, directory;
    words >> verb;
    // Since >> skips leading blanks, "   # note" is also a comment.
    if (verb.empty() || verb[0] == '#') continue;
    words >> letter;
    // The directory is the whole rest of the line, so "mount D /home/ann/my charts" keeps its
    // inner blank.
    std::getline(words >> std::ws, directory);
    // Drops the CR of CRLF files and any trailing blanks before the directory is checked.
    while (!directory.empty() && (directory.back() == '\r' || directory.back() == ' ')) {
      directory.pop_back();
    }
    const std::string problem = mountProblem(verb, letter, directory);
    if (problem.empty()) {
      // letter may still end in ':' here, but letter[0] is the drive either way, and mount
      // uppercases it.
      mount(letter[0], directory);
    } else {
      problems += std::string(source) + " line " + std::to_string(number) + ": " + problem + "; " +
                  quotedValue(line) + " ignored\n";
    }
  }
}

DriveTable DriveTable::fromSetting(std::string& problems) {
  DriveTable table;
  std::string path;
  // An empty PFSUITE_DRIVES counts as unset and falls back to HOME.
  if (const char* setting = std::getenv("PFSUITE_DRIVES"); setting && *setting) {
    path = setting;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    path = std::string(home) + "/.config/pfsuite/drives";
  }
  if (path.empty()) return table;
  std::ifstream file(path, std::ios::binary);
  if (!file) return table;
  // Reads one byte more than the limit: a file of exactly kMaxSettingBytes passes, a larger one is
  // caught without being read in full.
  std::string text(kMaxSettingBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > kMaxSettingBytes) {
    problems += quotedPath(path) + ": larger than " + std::to_string(kMaxSettingBytes) +
                " bytes, too large for a drive setting; no drive mounted from it\n";
    return table;
  }
  table.readMounts(text, quotedPath(path), problems);
  return table;
}

ErrorNumber DriveTable::currentDirectory(char letter, std::string& directory) const {
  const auto root = hostDirectory(letter);
  // An unmapped letter, or a mapped one whose directory is not there, is not ready.
  if (!root || !isDirectory(*root)) return kDiskNotReady;
  directory.clear();
  // Only C: follows the host's working directory; any other ready drive reports its root, "".
  if (std::toupper(static_cast<unsigned char>(letter)) != currentDrive()) return kNoError;
  std::error_code error;
  const std::string cwd = std::filesystem::current_path(error).string();
  if (error) return errorNumberFromErrno(error.value());
  // "/tmp/x" becomes "tmp\x", and "/" becomes "".
  for (char c : std::string_view(cwd).substr(1)) directory += c == '/' ? '\\' : c;
  return kNoError;
}

ErrorNumber DriveTable::resolve(std::string_view dosPath, std::string& hostPath) const {
  std::string_view rest = dosPath;
  const bool driveGiven =
      rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]));
  std::optional<std::string> root;
  if (driveGiven) {
    root = hostDirectory(rest[0]);
    if (!root || !isDirectory(*root)) return kDiskNotReady;
    rest.remove_prefix(2);
  } else if (!rest.empty() && isDosSeparator(rest[0])) {
    // A leading separator with no drive means the root of C:, that is "/".
    root = hostDirectory(currentDrive());
  }
  const bool absolute = !rest.empty() && isDosSeparator(rest[0]);
  // "C:CHARTS" is relative to the host's working directory, while "D:CHARTS" stays under D:'s
  // root. root is set only when dosPath is non-empty, so dosPath[0] exists.
  if (root && !absolute && std::toupper(static_cast<unsigned char>(dosPath[0])) == currentDrive()) {
    root.reset();  // relative to the current directory of the current drive
  }
  std::vector<std::string> names;
  for (std::string_view part : splitOnSeparators(rest)) {
    if (!isAcceptableName(part)) return kBadFileName;
    if (part == ".") continue;
    // ".." removes the previous name; at the top of a root it is dropped, so "C:\a\..\..\b" is
    // "/b". Without a root it is kept and climbs the working directory.
    if (part == "..") {
      if (!names.empty() && names.back() != "..") {
        names.pop_back();
      } else if (!root) {
        names.emplace_back("..");
      }
      continue;
    }
    std::string name = dosTrimmedName(part);
    // A name of blanks only, or of dots only such as "...", is refused.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) return kBadFileName;
    names.push_back(std::move(name));
  }
  // Without a root the path stays relative to the host's current directory.
  hostPath = root ? *root : std::string();
  for (const auto& name : names) {
    // No slash is added after a root that already ends in one, such as "/".
    if (!hostPath.empty() && hostPath.back() != '/') hostPath += '/';
    hostPath += name;
  }
  // A relative path that cancels itself out, such as "CHARTS\..", becomes ".".
  if (hostPath.empty()) hostPath = ".";
  if (hostPath.size() > kMaxHostPath) return kBadFileName;
  return kNoError;
}

char dosSeparatorOf(std::string_view path) {
  const std::size_t last = path.find_last_of(kDosSeparators);
  // "C:/x\y" takes '\' and "a/b" takes '/'; a path with no separator takes '\'.
  return last != std::string_view::npos && path[last] == '/' ? '/' : '\\';
}

}  // namespace pf::platform
