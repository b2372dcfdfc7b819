/*
 * Tests the menu through TestMachine. Each test queues keys in the back end, runs runMenu until it
 * throws ProgramEnded, and then checks the successor program. It also checks the row 25 texts and
 * colours recorded at each key wait, the tones and the screen cells. The fixture sets up a
 * complete suite directory; tests remove files or mark programs as unavailable to reach the error
 * paths.
 */
#include "menu/menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "console/screen_image.h"
#include "tests/test_util.h"

namespace pf::menu {
namespace {

using platform::extendedKey;
using platform::ProgramEnded;
using platform::ShownColours;

const std::string kUp = extendedKey(platform::scan::kUp),
                  kDown = extendedKey(platform::scan::kDown),
                  kEnd = extendedKey(platform::scan::kEnd);

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    // The data files only need to exist, so one character is enough.
    for (const char* name : {"CONFIG.DAT", "PORT.DAT", "HISTORY.DAT"}) m.dir.writeFile(name, "x");
    for (const char* name : {"PFMENU.SCR", "STOCK11.SCR", "KVRFILES.SCR"}) {
      // '.' in white on blue (0x17) in every cell marks the cells the menu did not write.
      m.dir.writeFile(name, console::buildScreenImage(testing::filledScreenImage('.', 0x17)));
    }
    // Row 25 (columns 1-79, which the menu owns) and its colour each time
    // the menu waits for a key.
    m.backend.onWait = [this] {
      // Trailing blanks are trimmed and leading ones kept, so messages start with four spaces,
      // because text begins at column 5.
      std::string text = m.text(25, 1, 79);
      // For an all-blank row, find_last_not_of returns npos, npos + 1 wraps to 0, and the whole
      // text is erased.
      messages.push_back(text.erase(text.find_last_not_of(' ') + 1));
      // The colour is taken at column 5, where the message text starts.
      messageColours.push_back(m.display.shown(25, 5));
    };
  }

  ProgramEnded run(std::vector<std::string> keys, std::string_view notice = "") {
    for (auto& key : keys) m.backend.typeKey(key);
    // Every program counts as found unless the test names it in `unavailable`.
    const ProgramFinder finder = [this](const std::string& name) {
      return !unavailable.contains(name);
    };
    // runMenu never returns, so the thrown ProgramEnded is the only way a run finishes.
    try {
      runMenu(m.machine, finder, notice);
    } catch (const ProgramEnded& ended) {
      return ended;
    }
  }

  testing::TestMachine m;
  std::set<std::string> unavailable;
  std::vector<std::string> messages;
  std::vector<ShownColours> messageColours;
};

TEST_F(MenuTest, KeysChooseEntries) {
  struct Case {
    std::vector<std::string> keys;
    std::string started;  // "" for leaving
  };
  const std::string esc = "\x1b";
  // Up from entry 1 wraps to Leave, and End then Down wraps to prnexport. In the last case, "x",
  // "9" and F1 choose nothing, and Enter starts entry 1.
  for (const Case& c :
       {Case{{"\r"}, "prnexport"}, Case{{kDown, "\r"}, "filescreen"},
        Case{{kDown, kDown, "\r"}, "pfchart"}, Case{{kUp, "\r"}, ""},
        Case{{kEnd, kUp, "\r"}, "pfmain"}, Case{{kEnd, kDown, "\r"}, "prnexport"},
        Case{{"1"}, "prnexport"}, Case{{"2"}, "filescreen"}, Case{{"3"}, "pfchart"},
        Case{{"4"}, "pfmain"}, Case{{"5"}, ""}, Case{{"e"}, "prnexport"}, Case{{"F"}, "filescreen"},
        Case{{"p"}, "pfchart"}, Case{{"m"}, "pfmain"}, Case{{"L"}, ""}, Case{{esc}, ""},
        Case{{"x", "9", extendedKey(platform::scan::kF1), "\r"}, "prnexport"}}) {
    const ProgramEnded ended = run(c.keys);
    EXPECT_EQ(ended.successor, c.started) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(ended.exitStatus, 0);
    EXPECT_TRUE(ended.lastWords.empty()) << ended.lastWords.front();
    // Each case must end on its last key, leaving none for the next case.
    EXPECT_EQ(m.backend.keysLeft(), 0u);
  }
  // No case shows an error, so no tone sounds.
  EXPECT_TRUE(m.backend.tones().empty());
}

TEST_F(MenuTest, ShowsEntriesNoticeAndPromptAndEndsWithRow25Blank) {
  run({kDown, "\x1b"});
  // The first 44 columns of the bar hold the number and the title, padded out to the program
  // column.
  EXPECT_EQ(m.text(7, 7, 44), "  1   Export price history                  ");
  EXPECT_EQ(m.text(9, 51, 10), "filescreen");
  EXPECT_EQ(m.text(13, 51, 6), "pfmain");
  EXPECT_EQ(m.text(15, 7, 21), "  5   Leave the suite");
  EXPECT_EQ(m.text(23, 3, static_cast<int>(kMenuNotice.size())), std::string(kMenuNotice));
  // Column 9 holds the digit in yellow on blue; column 13 holds title text in white on blue.
  EXPECT_EQ(m.display.shown(7, 7 + 2), (ShownColours{14, 1, false}));
  EXPECT_EQ(m.display.shown(7, 7 + 6), (ShownColours{15, 1, false}));
  // The highlight followed Down to the second entry.
  EXPECT_EQ(m.display.shown(9, 7 + 6), (ShownColours{1, 15, false}));
  EXPECT_NE(messages.front().find("Choose with the arrows and Enter"), std::string::npos);
  EXPECT_EQ(messageColours.front(), (ShownColours{15, 0, false}));
  for (int column = 1; column <= platform::kColumns; ++column) {
    // After Esc all 80 columns of row 25 are blank, column 80 included.
    EXPECT_EQ(m.display.cell(25, column).character, ' ') << column;
  }
}

TEST_F(MenuTest, OutsideASuiteSaysWhatIsMissingAndStartsNothingThatNeedsIt) {
  for (const char* name : {"CONFIG.DAT", "HISTORY.DAT", "PFMENU.SCR", "KVRFILES.SCR"}) {
    std::filesystem::remove(name);
  }
  const ProgramEnded ended = run({"1", "2", "3", "\x1b"});
  EXPECT_EQ(ended.successor, "");
  // Only the files checked at start are listed; KVRFILES.SCR is not among them.
  EXPECT_EQ(messages.at(0), "    Missing here: CONFIG.DAT, HISTORY.DAT, PFMENU.SCR");
  EXPECT_EQ(messages.at(1), "    Missing here for prnexport: CONFIG.DAT, HISTORY.DAT");
  EXPECT_EQ(messages.at(2), "    Missing here for filescreen: KVRFILES.SCR");
  EXPECT_EQ(messages.at(3), "    Missing here for pfchart: CONFIG.DAT");
  EXPECT_EQ(messageColours.at(0), (ShownColours{12, 0, false}));
  // Four tones: the start-up error and three refused choices.
  EXPECT_EQ(m.backend.tones().size(), 4u);
  // Without its image the menu still shows its entries and notice.
  EXPECT_EQ(m.text(11, 13, 12), "Price charts");
  EXPECT_EQ(m.text(23, 3, 16), "Portfolio Series");
}

TEST_F(MenuTest, AProgramThatCannotBeFoundIsReportedAndTheMenuStays) {
  unavailable = {"pfchart"};
  const ProgramEnded ended = run({"3", "2"});
  EXPECT_EQ(ended.successor, "filescreen");
  // messages.at(0) is the prompt at the first wait, so the refusal of "3" is the second text
  // recorded.
  EXPECT_EQ(messages.at(1), "    pfchart: program not found, neither next to PFMENU nor on PATH");
  EXPECT_EQ(m.backend.tones().size(), 1u);
}

TEST_F(MenuTest, ANoticeFromAFailedStartIsShownFirst) {
  // The notice is shown in place of the prompt even though every file is present.
  run({"\x1b"}, "prnexport: program cannot be started: Exec format error (/x/prnexport)");
  EXPECT_EQ(messages.at(0),
            "    prnexport: program cannot be started: Exec format error (/x/prnexport)");
}

}  // namespace
}  // namespace pf::menu
