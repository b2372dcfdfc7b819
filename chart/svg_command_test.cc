#include "chart/svg_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "chart/prn_reader.h"
#include "tests/platform_test_util.h"

namespace pf::chart {
namespace {

// A .PRN file of one line, of 01-01-1990.
std::string onePrnLine() {
  std::string line(kPrnLineWidth, ' ');
  line.replace(0, 6, "900101");
  line.replace(10, 4, "12.5");
  line.replace(22, 2, "13");
  line.replace(34, 6, "12 1/2");
  line.replace(47, 5, " 1500");
  return line + "\r\n";
}

struct SvgCommandTest : ::testing::Test {
  testing::ScopedTempDir dir;
  SvgCommandTest() { dir.writeFile("X.PRN", onePrnLine()); }

  // Runs the command; returns its exit status and what it said.
  int run(const std::string& prn, const std::string& svg, std::string& said) {
    int status = 0;
    said =
        testing::capturedOutput([&](std::FILE* out) { status = writeSvgCommand(prn, svg, out); });
    return status;
  }
};

// A picture never replaces the .PRN file it is drawn from, however the two
// names reach it.
TEST_F(SvgCommandTest, AnOutputThatIsTheInputIsRefused) {
  ASSERT_EQ(::symlink("X.PRN", "link.svg"), 0);
  ASSERT_EQ(::link("X.PRN", "hard.svg"), 0);
  const std::string before = dir.readFile("X.PRN");
  for (const std::string& out :
       {std::string("X.PRN"), std::string("./X.PRN"), dir.path() + "/X.PRN",
        std::string("link.svg"), std::string("hard.svg")}) {
    std::string said;
    EXPECT_EQ(run("X.PRN", out, said), 1) << out;
    EXPECT_NE(said.find("itself; nothing written"), std::string::npos) << said;
    EXPECT_EQ(dir.readFile("X.PRN"), before) << out;
  }
  struct stat info;
  ASSERT_EQ(::lstat("link.svg", &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  std::string said;
  EXPECT_EQ(run("X.PRN", "x.svg", said), 0) << said;
  // Nor the file it is compared with.
  dir.writeFile("Y.PRN", onePrnLine());
  SvgSettings settings;
  settings.comparePath = "Y.PRN";
  said = testing::capturedOutput([&](std::FILE* out) {
    EXPECT_EQ(writeSvgCommand("X.PRN", "link-to-y.svg", out, settings), 0);
    ASSERT_EQ(::symlink("Y.PRN", "y.svg"), 0);
    EXPECT_EQ(writeSvgCommand("X.PRN", "y.svg", out, settings), 1);
  });
  EXPECT_NE(said.find("\"Y.PRN\" itself; nothing written"), std::string::npos) << said;
  EXPECT_EQ(dir.readFile("Y.PRN"), onePrnLine());
}

// Names from the command line are quoted: no control byte reaches the
// terminal, and a huge name costs a line.
TEST_F(SvgCommandTest, NamesInMessagesAreQuotedAndShort) {
  const std::string hostile = "\x1b]0;x\x07/o.svg";
  const std::string huge(100 * 1024, 'n');
  for (const auto& [prn, svg] :
       {std::pair{hostile, std::string("o.svg")}, std::pair{std::string("X.PRN"), hostile},
        std::pair{huge + ".PRN", std::string("o.svg")},
        std::pair{std::string("X.PRN"), huge + ".svg"}}) {
    std::string said;
    EXPECT_EQ(run(prn, svg, said), 1);
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_EQ(said.find('\x07'), std::string::npos) << said;
    EXPECT_LT(said.size(), 400u);
    EXPECT_EQ(said.back(), '\n');
  }
}

// A picture that replaces one keeps its mode.
TEST_F(SvgCommandTest, AReplacedPictureKeepsItsMode) {
  dir.writeFile("x.svg", "old");
  ASSERT_EQ(::chmod("x.svg", 0604), 0);
  std::string said;
  ASSERT_EQ(run("X.PRN", "x.svg", said), 0) << said;
  struct stat info;
  ASSERT_EQ(::stat("x.svg", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_NE(dir.readFile("x.svg"), "old");
}

}  // namespace
}  // namespace pf::chart
