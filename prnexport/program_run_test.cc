/*
 * Checks prnexport's start-up end to end through Harness. It covers how CONFIG.DAT is parsed and
 * where reading it stops, which CONFIG.DAT failures prompt, return to the menu or end the program,
 * and how each kind of record-file open failure ends the run. The last test checks that the
 * display adapter picks the segment.
 */
#include "prnexport/program_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "prnexport/prnexport_harness.h"

namespace pf::prnexport {
namespace {

using testing::Harness;
using testing::kEsc;

// One position and one history record for IBM are enough for both record files to open.
const std::vector<PositionRow> kOnePosition = {{"IBM", "S"}};
const std::vector<HistoryRow> kOneRecord = {{"IBM", "03-15-1989", "1", "1", "1", "1"}};

TEST(StartupTest, MissingOrShortConfigurationReturnsToTheMenuSilently) {
  // The three cases are no file, one line of four items, and four lines of one item each. All
  // three count as too short. Each returns to PFMENU without a tone, clears the leftover text on
  // row 25 and restores foreground 15.
  for (const char* config : {"", "a,b,c,d\r\n", "a\r\nb\r\nc\r\nd"}) {
    Harness h;
    if (*config) h.tm.dir.writeFile("CONFIG.DAT", config);
    h.console.moveCursor(25, 1);
    h.console.writeText("leftover", false);
    const auto ended = h.run();
    EXPECT_EQ(ended.successor, "PFMENU") << config;
    EXPECT_EQ(h.row(25), "") << config;
    EXPECT_TRUE(h.tones().empty()) << config;
    EXPECT_EQ(h.console.foreground(), 15);
  }
}

TEST(StartupTest, ReadsTheFirstFiveItemsOnly) {
  Harness h;
  // The quoted item keeps its comma, spaces around items are trimmed, and the sixth item onward is
  // never read. CONFIG.DAT is closed once reading is done.
  h.tm.dir.writeFile("CONFIG.DAT", "one, \"two, quoted\" ,three\r\n C , \\CHARTS \r\nsix,seven");
  h.run();  // no record files: on to pfmain
  const std::array<std::string, 5> expected = {"one", "two, quoted", "three", "C", "\\CHARTS"};
  EXPECT_EQ(h.state.configuration.items, expected);
  EXPECT_FALSE(h.state.configFile);
}

// Files copied from DOS may end with the end-of-text byte 1Ah.
TEST(StartupTest, EndOfTextByteEndsTheConfiguration) {
  // The byte 1Ah ends the file even when text follows it, so item 5 still reads as "\CHARTS".
  for (const char* tail : {"\x1A", "\r\n\x1A", "\x1A,junk\r\n", "\r\n\x1A\r\nsix"}) {
    Harness h;
    h.tm.dir.writeFile("CONFIG.DAT", std::string("a,b,c\r\nC,\\CHARTS") + tail);
    EXPECT_EQ(h.run().successor, "pfmain");  // no record files here
    EXPECT_EQ(h.state.configuration.exportDir(), "\\CHARTS");
  }
  Harness h;  // before item 5: as short a file as one of four items
  h.tm.dir.writeFile("CONFIG.DAT", "a,b,c\r\nC\x1A,\\CHARTS\r\n");
  EXPECT_EQ(h.run().successor, "PFMENU");
  EXPECT_TRUE(h.tones().empty());
}

// An item no configuration has (a file of NULs, a runaway line) ends the
// program naming where it is, after reading no more than the limit.
TEST(StartupTest, OverlongItemEndsTheProgramNamingLineAndItem) {
  const std::pair<std::string, std::string> cases[] = {
      {"a,b,c\r\nC,\\" + std::string(suite::kMostItemCharacters, 'x') + "\r\n", "line 2 item 5"},
      {std::string(1 << 20, '\0'), "line 1 item 1"},
      {"a\rb\n\r\n\"" + std::string(suite::kMostItemCharacters, ',') + "\"", "line 4 item 4"},
  };
  for (const auto& [config, where] : cases) {
    Harness h;
    h.tm.dir.writeFile("CONFIG.DAT", config);
    const auto ended = h.run();
    EXPECT_EQ(ended.successor, "");
    const std::vector<std::string> lines = {"DEVICE  =  0  CONFIG.DAT " + where + ": too long",
                                            "ERROR # =  54 "};
    EXPECT_EQ(ended.lastWords, lines);
  }
}

TEST(StartupTest, NotReadyDrivePromptsAndRetriesAfterEachKey) {
  Harness h;
  h.writeSuite(kOnePosition, kOneRecord);
  int failures = 2;
  // The first two opens of CONFIG.DAT fail as not ready. The keys "x" and "y" answer the two
  // prompts, the third open succeeds, and Esc then leaves through PFMENU.
  h.files.fault = [&](std::string_view operation, std::string_view path) {
    const bool config = operation == "open" && path == "CONFIG.DAT";
    return config && failures-- > 0 ? platform::kDiskNotReady : platform::kNoError;
  };
  h.keys({"x", "y", kEsc});
  const auto ended = h.run();
  EXPECT_EQ(ended.successor, "PFMENU");
  EXPECT_EQ(h.tones()[0], (platform::Tone{400, 2}));
  EXPECT_EQ(h.tones()[1], (platform::Tone{400, 2}));
  EXPECT_EQ(h.state.configuration.exportDrive(), "C");
}

TEST(StartupTest, NotReadyPromptText) {
  Harness h;
  // Every operation fails as not ready, so the prompt repeats until the harness runs out of keys
  // and throws KeysExhausted.
  h.files.fault = [](std::string_view, std::string_view) { return platform::kDiskNotReady; };
  EXPECT_THROW(h.run(), platform::KeysExhausted);
  EXPECT_EQ(h.text(25, 5, 51), "Place data disk in drive, press any key to continue");
}

TEST(StartupTest, OtherConfigurationFailureEndsWithTheDiagnosticLines) {
  Harness h;
  // The failure is not 53, 62 or 71, so the startup trap ends the program. The DEVICE line also
  // appears at row 1, where the cursor stood.
  h.files.fault = [](std::string_view, std::string_view) { return platform::kPermissionDenied; };
  const auto ended = h.run();
  EXPECT_EQ(ended.successor, "");
  EXPECT_NE(ended.exitStatus, 0);
  const std::vector<std::string> lines = {"DEVICE  =  0  CONFIG.DAT", "ERROR # =  70 "};
  EXPECT_EQ(ended.lastWords, lines);
  EXPECT_EQ(h.text(1, 1, 24), lines[0]);
}

TEST(StartupTest, RecordManagerNotLoadedIsFatal) {
  Harness h;
  h.writeSuite(kOnePosition, kOneRecord);
  // With no record manager, every call gives status 20. The fatal line is 62 characters long from
  // column 10 in 12 on 0, columns 1 to 9 stay blank, and the only tone is 500.
  h.state.recordManager = nullptr;
  const auto ended = h.run();
  EXPECT_EQ(ended.successor, "");
  EXPECT_NE(ended.exitStatus, 0);
  const std::string line = "Fatal open error for HISTORY.DAT - Errf =  20 program abort.  ";
  EXPECT_EQ(line.size(), 62u);
  EXPECT_EQ(h.text(25, 10, 62), line);
  EXPECT_EQ(h.text(25, 1, 9), std::string(9, ' '));
  EXPECT_EQ(h.colours(25, 10), (platform::ShownColours{12, 0, false}));
  EXPECT_EQ(h.tones(), (std::vector<platform::Tone>{{500, 2}}));
}

TEST(StartupTest, MissingRecordFileStartsPfmain) {
  for (const char* missing : {"HISTORY.DAT", "PORT.DAT"}) {
    Harness h;
    h.writeSuite(kOnePosition, kOneRecord);
    // Either file missing takes the filesNotFound path, not the fatal one.
    std::remove((h.tm.dir.path() + "/" + missing).c_str());
    const auto ended = h.run();
    EXPECT_EQ(ended.successor, "pfmain") << missing;
    EXPECT_EQ(h.text(25, 5, 42), "Files not found, check your configuration ") << missing;
    EXPECT_EQ(h.colours(25, 5), (platform::ShownColours{12, 0, false}));
    EXPECT_EQ(h.tones(), (std::vector<platform::Tone>{{500, 2}})) << missing;
  }
}

TEST(StartupTest, PortFileThatIsNoRecordFileIsFatal) {
  Harness h;
  h.writeSuite(kOnePosition, kOneRecord);
  // PORT.DAT exists but is not a record file, so the status is outside the not-found set and is
  // fatal.
  h.tm.dir.writeFile("PORT.DAT", std::string(4096, 'x'));
  const auto ended = h.run();
  EXPECT_EQ(ended.successor, "");
  EXPECT_EQ(h.text(25, 10, 34), "  Fatal open error for PORT.DAT - ");
  EXPECT_EQ(h.text(25, 44, 7), "Errf = ");
}

TEST(StartupTest, HistoryFileThatMayNotBeReadIsFatalWithItsOwnStatus) {
  Harness h;
  h.writeSuite(kOnePosition, kOneRecord);
  // With the file's mode set to 0 and PermissionsEnforced in place, the open fails with status 94,
  // and that status is shown as it is.
  ASSERT_EQ(::chmod((h.tm.dir.path() + "/HISTORY.DAT").c_str(), 0), 0);
  pf::testing::PermissionsEnforced enforced;
  const auto ended = h.run();
  EXPECT_EQ(ended.successor, "");
  EXPECT_EQ(h.text(25, 10, 62), "Fatal open error for HISTORY.DAT - Errf =  94 program abort.  ");
}

TEST(StartupTest, AServerThatCannotBeReachedIsFatalAndNamedAfterTheScreen) {
  Harness h;
  h.writeSuite(kOnePosition, kOneRecord);
  h.tm.dir.writeFile("HISTORY.DAT",
                     "PFSUITE-POSTGRES 1\nhost=127.0.0.1\nport=1\ndbname=pf\ntable=history\n");
  const auto ended = h.run();
  EXPECT_EQ(h.text(25, 10, 61), "Fatal open error for HISTORY.DAT - Errf =  2 program abort.  ");
  EXPECT_NE(ended.exitStatus, 0);
  ASSERT_FALSE(ended.lastWords.empty());
  EXPECT_EQ(ended.lastWords.back(),
            "HISTORY.DAT: its records are in table history on host 127.0.0.1, port 1, database pf");
}

TEST(StartupTest, DisplayAdapterDecidesTheSegment) {
  // Each of the two adapter kinds gives its own segment.
  for (bool colour : {true, false}) {
    Harness h(colour);
    h.run();
    EXPECT_EQ(h.console.displaySegment(), colour ? 0xB800 : 0xB000);
  }
}

}  // namespace
}  // namespace pf::prnexport
