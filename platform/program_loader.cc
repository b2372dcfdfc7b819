/*
 * Finds the suite's programs by name and replaces the running process with one of them.
 * findProgram lists the directories to try (the running executable's own directory, then the
 * absolute entries of PATH) and, in each, tries the name as given and then in lower case, taking
 * the first executable regular file. replaceWithProgram feeds it the executable's directory and
 * PATH, then calls execv. When the program is missing or execv returns, failToStart passes the
 * notice to the handler kept in startFailureHandler. If there is no handler, or it returns, the
 * notice goes to stderr and the process exits with 0.
 */
#include "platform/program_loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/quoted_value.h"

namespace pf::platform {
namespace {

// stat follows symbolic links, so a link to a program counts. A directory with its execute bit set
// fails S_ISREG.
bool isExecutableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// Only absolute directories are kept, so "", "." and "rel" never make the current directory a
// place to run from. For example, own "" and path ".:rel::/x" give just "/x". Because of `<=`, the
// entry after a final colon is read too; it is empty and skipped.
std::vector<std::string> directoriesToSearch(std::string_view ownDirectory,
                                             std::string_view searchPath) {
  std::vector<std::string> directories;
  if (!ownDirectory.empty() && ownDirectory[0] == '/') directories.emplace_back(ownDirectory);
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    const std::string_view entry = searchPath.substr(start, end - start);
    if (!entry.empty() && entry[0] == '/') directories.emplace_back(entry);
    start = end + 1;
  }
  return directories;
}

// nullptr means a failed start ends with the notice and status 0.
StartFailureHandler startFailureHandler = nullptr;

// A handler that returns falls through to the plain end below.
[[noreturn]] void failToStart(const std::string& notice) {
  if (startFailureHandler) startFailureHandler(notice);
  std::fprintf(stderr, "%s\n", notice.c_str());
  std::exit(0);
}

// "PFMAIN" gives "PFMAIN" then "pfmain", while "pfmain" gives only itself, so no file is tried
// twice. The cast to unsigned char keeps bytes above 127 valid for tolower.
std::vector<std::string> spellingsOf(std::string_view name) {
  std::vector<std::string> spellings{std::string(name)};
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower != name) spellings.push_back(lower);
  return spellings;
}

}  // namespace

std::optional<std::string> findProgram(std::string_view name, std::string_view ownDirectory,
                                       std::string_view searchPath) {
  // Only plain names are looked up, never a path the caller built.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
    return std::nullopt;
  }
  for (const std::string& directory : directoriesToSearch(ownDirectory, searchPath)) {
    for (const std::string& spelling : spellingsOf(name)) {
      // Keeps a program in "/" from getting the path "//name".
      std::string path = directory == "/" ? "/" + spelling : directory + "/" + spelling;
      if (isExecutableFile(path)) return path;
    }
  }
  return std::nullopt;
}

// The executable's path is read from /proc/self/exe and cut at its last slash: "/usr/bin/pfmenu"
// gives "/usr/bin", and "/pfmenu" gives "/".
std::string runningProgramDirectory() {
  std::vector<char> buffer(4096);
  // readlink adds no terminating NUL, so the length it returns bounds the string.
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return "";
  std::string path(buffer.data(), static_cast<std::size_t>(length));
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void replaceWithProgram(const std::string& name) {
  // An unset PATH counts as empty, which leaves only the executable's own directory.
  const char* searchPath = std::getenv("PATH");
  const auto path = findProgram(name, runningProgramDirectory(), searchPath ? searchPath : "");
  if (!path) failToStart(name + ": program not found, neither next to this program nor on PATH");
  // Output still in stdio buffers would be lost once execv replaces the process.
  std::fflush(nullptr);
  // The started program sees the name as given, not the path it was found at.
  char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
  ::execv(path->c_str(), argv);
  // The reason first: a message line may have room for no more.
  failToStart(name + ": program cannot be started: " + std::strerror(errno) + " (" +
              quotedPath(*path) + ")");
}

void setStartFailureHandler(StartFailureHandler handler) { startFailureHandler = handler; }

}  // namespace pf::platform
