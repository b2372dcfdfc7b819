/*
 * Runs the whole program on a test machine whose screen image is all dots. Esc is queued first, so
 * the file operations end at their first key. Most runs use ScriptedDos, so DOS answers can be
 * chosen. The tests then read screen text, colours, display port writes and how the program ended.
 */
#include "filescreen/file_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filescreen/scripted_dos.h"
#include "filescreen/test_run.h"
#include "suite/suite_files.h"

namespace pf::filescreen {
namespace {

using platform::PortWrite;
using platform::ShownColours;

class FileScreenTest : public ::testing::Test {
 protected:
  // The flag picks a colour or monochrome machine. The image is written under the screen file's
  // name so showScreen finds it.
  explicit FileScreenTest(bool colour = true) : m(colour), dos(m.drives) {
    m.dir.writeFile(std::string(suite::kFilesScreenFile), dottedScreenImage());
  }
  // One run that leaves the file operations at once.
  platform::ProgramEnded run() {
    m.backend.typeKey("\x1b");
    return runFileScreenToEnd(m.machine, dos);
  }

  testing::TestMachine m;
  ScriptedDos dos;
};

TEST_F(FileScreenTest, DriveListFollowsTheCountDosReports) {
  struct Case {
    int reported;
    std::string list;
  };
  const std::string unable = "UNABLE TO DETERMINE";
  // A report of n lists n-1 drives: 0, 1 and anything above 8 give the fallback text.
  for (const Case& c :
       {Case{0, unable}, Case{1, unable}, Case{2, "A:"}, Case{3, "A: B:"}, Case{4, "A: B: C:"},
        Case{5, "A: B: C: D:"}, Case{6, "A: B: C: D: E:"}, Case{7, "A: B: C: D: E: F:"},
        Case{8, "A: B: C: D: E: F: G:"}, Case{9, unable}, Case{26, unable}}) {
    dos.reportedDrives = c.reported;
    run();
    // One column past the list is read and expected to be a dot from the image, showing nothing
    // was written beyond the list.
    EXPECT_EQ(m.text(17, 43, static_cast<int>(c.list.size()) + 1), c.list + ".") << c.reported;
    EXPECT_EQ(m.display.shown(17, 43), (ShownColours{14, 1, false}));
  }
}

TEST_F(FileScreenTest, DirectoryShowsItsFirst35CharactersAtRow18) {
  struct Case {
    const char* what;
    std::optional<std::string> answer;  // none: DOS refuses
    std::string shown;                  // from (18, 43) up to column 78
  };
  const std::string image36(36, '.');
  // The root answer gives a lone backslash and then dots; a 63-character answer is cut to 35, so
  // column 78 keeps its dot. A refusal writes nothing, leaving all 36 dots.
  for (const Case& c : {Case{"root", "", "\\" + image36.substr(1)},
                        Case{"two levels", "CHARTS\\DAILY", "\\CHARTS\\DAILY" + image36.substr(13)},
                        Case{"longest", std::string(63, 'X'), "\\" + std::string(34, 'X') + "."},
                        Case{"refused", std::nullopt, image36}}) {
    dos.directory = c.answer;
    dos.refuseDirectory = !c.answer;
    run();
    EXPECT_EQ(m.text(18, 43, 36), c.shown) << c.what;
    // Colours are only checked where text was written.
    if (c.answer) {
      EXPECT_EQ(m.display.shown(18, 43), (ShownColours{14, 1, false})) << c.what;
    }
  }
}

TEST_F(FileScreenTest, ShowsTheHostsCurrentDirectoryAndTheNotice) {
  platform::DosInterrupts realDos(m.drives);
  m.backend.typeKey("\x1b");
  runFileScreenToEnd(m.machine, realDos);
  // substr(2) drops the drive letter and colon.
  const std::string directory = testing::dosPathOf(m.dir.path()).substr(2);
  // Dots pad a short path and the cut trims a long one, matching the 35-column cut in
  // runFileScreen.
  EXPECT_EQ(m.text(18, 43, 35), (directory + std::string(35, '.')).substr(0, 35));
  EXPECT_EQ(m.text(23, 3, static_cast<int>(console::kNoticeText.size())),
            std::string(console::kNoticeText));
}

TEST_F(FileScreenTest, EndsWithRow25BlankInBlackAndStartsTheMenu) {
  const platform::ProgramEnded ended = run();
  EXPECT_EQ(ended.successor, "PFMENU");
  for (int column = 1; column <= platform::kColumns; ++column) {
    EXPECT_EQ(m.display.cell(25, column).character, ' ') << column;
    EXPECT_EQ(m.display.shown(25, column), (ShownColours{0, 0, false})) << column;
  }
}

TEST_F(FileScreenTest, AMissingScreenImageEndsTheProgramThere) {
  std::filesystem::remove(suite::kFilesScreenFile);
  const platform::ProgramEnded ended = run();
  // An empty successor means the menu was not started.
  EXPECT_EQ(ended.successor, "");
  EXPECT_NE(ended.exitStatus, 0);
  // The drive list was never drawn.
  EXPECT_NE(m.text(17, 43, 2), "A:");
  // The display was switched off for the copy and stays off.
  EXPECT_EQ(m.display.portWrites(), (std::vector<PortWrite>{{0x3D8, 0x01}}));
}

class MonochromeFileScreenTest : public FileScreenTest {
 protected:
  MonochromeFileScreenTest() : FileScreenTest(false) {}
};

TEST_F(MonochromeFileScreenTest, ImageGoesToTheMonochromeMemoryAndBothPortWritesAreMade) {
  run();
  EXPECT_EQ(m.text(1, 1, 3), "...");
  EXPECT_EQ(m.text(17, 43, 11), "A: B: C: D:");
  // Only the monochrome run makes the second port write.
  EXPECT_EQ(m.display.portWrites(), (std::vector<PortWrite>{{0x3D8, 0x01}, {0x3D8, 0x29}}));
}

}  // namespace
}  // namespace pf::filescreen
