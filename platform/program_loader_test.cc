/*
 * Tests findProgram and replaceWithProgram against small programs made in a temporary directory,
 * which is also the current directory. A failed start either exits or calls a handler, so those
 * cases run as death tests in a child process, checking its exit status and its stderr.
 */
#include "platform/program_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/platform_test_util.h"

namespace pf::platform {
namespace {

struct ProgramLoaderTest : ::testing::Test {
  testing::ScopedTempDir dir;  // also the current directory

  // Writes a one-line shell script at `path` under the directory, creating its parent directories.
  // It gets mode 0755, or 0644 when not executable, and the full path is returned.
  std::string makeProgram(const std::string& path, bool executable = true) {
    std::filesystem::create_directories(
        std::filesystem::path(dir.path() + "/" + path).parent_path());
    dir.writeFile(path, "#!/bin/sh\n");
    ::chmod((dir.path() + "/" + path).c_str(), executable ? 0755 : 0644);
    return dir.path() + "/" + path;
  }
};

// pfmain exists in both bin1 and bin2, so the copy in the earlier PATH entry must win.
TEST_F(ProgramLoaderTest, LooksNextToItselfFirstThenOnAbsolutePathEntries) {
  const std::string own = makeProgram("own/PFMENU");
  const std::string first = makeProgram("bin1/pfmain");
  makeProgram("bin2/pfmain");
  const std::string bin1 = dir.path() + "/bin1", bin2 = dir.path() + "/bin2";
  EXPECT_EQ(findProgram("PFMENU", dir.path() + "/own", bin1), own);
  EXPECT_EQ(findProgram("pfmain", dir.path() + "/own", bin1 + ":" + bin2), first);
  // The DOS name in upper case finds the program's lower-case file.
  EXPECT_EQ(findProgram("PFMAIN", dir.path() + "/own", bin2), dir.path() + "/bin2/pfmain");
}

// There are copies in the current directory and in "rel", but ".", "rel" and the empty entry are
// all skipped, and the only absolute entry does not exist.
TEST_F(ProgramLoaderTest, NeverRunsFromTheCurrentDirectory) {
  makeProgram("PFMENU");
  makeProgram("rel/PFMENU");
  EXPECT_FALSE(findProgram("PFMENU", "", ".:rel::" + dir.path() + "/none"));
  EXPECT_FALSE(findProgram("PFMENU", "", ""));
}

// The cases cover a non-executable file, a directory, an empty name, "..", a name with a slash and
// a missing file, each given as both own directory and PATH.
TEST_F(ProgramLoaderTest, FindsOnlyExecutableFilesByPlainNames) {
  makeProgram("bin/DATA", false);
  std::filesystem::create_directories(dir.path() + "/bin/DIR");
  const std::string bin = dir.path() + "/bin";
  for (const char* name : {"DATA", "DIR", "", "..", "bin/DATA", "MISSING"}) {
    EXPECT_FALSE(findProgram(name, bin, bin)) << name;
  }
}

// The child's PATH holds nothing, so the name is not found and the plain end must come with status
// 0.
TEST(ProgramLoaderDeathTest, AMissingProgramEndsWithANoticeAndStatusZero) {
  EXPECT_EXIT(
      {
        ::setenv("PATH", "/nonexistent", 1);
        replaceWithProgram("PFNOSUCH");
      },
      ::testing::ExitedWithCode(0), "PFNOSUCH: program not found");
}

// One loop covers both ways a start can fail: execv failing and the program not being found. Both
// must reach the handler. In the expected pattern the ESC byte appears as \x1B inside quotedPath's
// quotes, with its backslash doubled for the regular expression.
TEST_F(ProgramLoaderTest, AFailedStartGoesToTheHandlerInsteadOfEnding) {
  // Executable, but no program the system can start; in a directory whose
  // name would reach the terminal as an escape sequence, were it not quoted.
  makeProgram("bin\x1b/PFBROKEN");
  // The executable file is filled with plain text, so execv finds it but cannot start it ("Exec
  // format error").
  dir.writeFile("bin\x1b/PFBROKEN", "not a program\n");
  const std::string bin = dir.path() + "/bin\x1b";
  for (const char* name : {"PFBROKEN", "PFNOSUCH"}) {
    EXPECT_EXIT(
        {
          ::setenv("PATH", bin.c_str(), 1);
          setStartFailureHandler([](const std::string& notice) {
            std::fprintf(stderr, "handled: %s\n", notice.c_str());
            // _Exit ends the process at once with 3, so that status shows the handler ran in place
            // of the plain end with 0.
            std::_Exit(3);
          });
          replaceWithProgram(name);
        },
        ::testing::ExitedWithCode(3),
        std::string(name) == "PFBROKEN"
            ? "handled: PFBROKEN: program cannot be started: Exec format error "
              "\\(\".*/bin\\\\x1B/PFBROKEN\"\\)"
            : std::string("handled: PFNOSUCH: program not found"));
  }
}

}  // namespace
}  // namespace pf::platform
