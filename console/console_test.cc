/*
 * Tests the console against a testing::TestMachine: screen images written to its directory and
 * shown through showScreen, keys typed into its back end and read back, and the cells, port
 * writes, tones and last words it records. RecordingTrap takes the place of the ending trap when a
 * test wants the error number; it throws that number, so showScreen stops as an ending trap would
 * stop it. Tests that keep the default trap catch platform::ProgramEnded instead. CountingFiles
 * wraps the file service, to bound how much of a file is read and to make reads fail on demand.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/screen_image.h"
#include "tests/test_util.h"

namespace pf::console {
namespace {

using platform::Cell;
using platform::extendedKey;
using platform::PortWrite;
using platform::ShownColours;

// A trap that records the error numbers it is handed and gives up by
// throwing, as a trap that ends the program would not return.
struct RecordingTrap : ErrorTrap {
  // Holds each number handed to the trap, in order. The tests compare it with a one-element
  // vector, so a failure must reach the trap exactly once.
  std::vector<int> errors;
  void handle(int errorNumber) override {
    errors.push_back(errorNumber);
    // Throwing keeps showScreen from going on to copy an image after the failure.
    throw errorNumber;
  }
};

struct ConsoleTest : ::testing::Test {
  testing::TestMachine m;
  RecordingTrap trap;
  // The fixture's trap is set at construction, so every call of show goes through it.
  ConsoleTest() { m.console.setTrap(trap); }

  // Shows `file` written as SHOW.SCR; returns the error number the trap
  // got, 0 when none.
  int show(const std::string& file) {
    m.dir.writeFile("SHOW.SCR", file);
    // show turns the thrown error number into its return value.
    try {
      m.console.showScreen("SHOW.SCR");
    } catch (int error) {
      return error;
    }
    return 0;
  }
};

TEST_F(ConsoleTest, ImageFromAnySegmentAndOffsetLandsAtTheTopLeft) {
  std::string image = testing::filledScreenImage('.', 0x17);
  char first = 'A';
  // Three header segment and offset pairs, the last of them arbitrary; each must land at (1, 1).
  for (auto [segment, offset] : {std::pair{0xB800, 0}, {0xB000, 0x0FA0}, {0x1234, 0x5678}}) {
    // first starts at 'A' and is incremented before use, so the cases write 'B', 'C' and 'D'. Each
    // pass therefore proves a fresh copy.
    image[0] = ++first;
    ASSERT_EQ(show(buildScreenImage(image, segment, offset)), 0);
    EXPECT_EQ(m.display.cell(1, 1), (Cell{static_cast<std::uint8_t>(first), 0x17}))
        << std::hex << segment;
    EXPECT_EQ(m.display.cell(1, 2), (Cell{'.', 0x17}));
    EXPECT_EQ(m.display.cell(25, 80), (Cell{'.', 0x17}));
  }
}

TEST_F(ConsoleTest, ImageFillsTheScreenExactlyAndTrailingBytesChangeNothing) {
  const std::string image = testing::filledScreenImage('x', 0x1E);
  // 500 bytes of 0xFF after the image must neither fail the showing nor reach any cell.
  ASSERT_EQ(show(buildScreenImage(image) + std::string(500, '\xFF')), 0);
  for (int row : {1, 24, 25}) {
    EXPECT_EQ(m.display.cell(row, 1), (Cell{'x', 0x1E})) << row;
    EXPECT_EQ(m.display.cell(row, 80), (Cell{'x', 0x1E})) << row;
  }
}

TEST_F(ConsoleTest, ShowScreenSwitchesVideoOffThenOnAndWritesTheNotice) {
  // Both adapters are checked: colour at segment B800h and monochrome at B000h.
  for (bool colour : {true, false}) {
    testing::TestMachine machine(colour);
    machine.console.setDisplaySegment(colour ? 0xB800 : 0xB000);
    machine.dir.writeFile("A.SCR", buildScreenImage(testing::filledScreenImage('#', 0x70)));
    machine.console.showScreen("A.SCR");
    // The only port writes are to the mode control port 0x3D8: video off (0x01) before the copy,
    // then on (0x29) after it.
    EXPECT_EQ(machine.display.portWrites(), (std::vector<PortWrite>{{0x3D8, 0x01}, {0x3D8, 0x29}}));
    // The notice replaces row 23 from column 3 for its length only.
    EXPECT_EQ(machine.text(23, 1, 2), "##");
    EXPECT_EQ(machine.text(23, 3, kNoticeText.size()), kNoticeText);
    EXPECT_EQ(machine.display.cell(23, 3).attribute, 0x1E);
    EXPECT_EQ(machine.text(23, 3 + kNoticeText.size(), 1), "#");
    EXPECT_EQ(machine.display.cell(22, 3), (Cell{'#', 0x70}));
    // The notice's line end leaves the cursor at column 1 of row 24.
    EXPECT_EQ(machine.display.cursor.row, 24);
    EXPECT_EQ(machine.display.cursor.column, 1);
  }
}

TEST_F(ConsoleTest, FaultyImagesGoToTheTrapAndLeaveTheScreenAlone) {
  const std::string full = buildScreenImage(testing::filledScreenImage('x', 0x1E));
  std::string badMarker = full;
  badMarker[0] = '\xFE';
  // Two bytes more than colour display memory holds, so the header's length is refused.
  std::string tooLong = buildScreenImage(std::string(platform::kColourMemoryBytes + 2, 'y'));
  struct Case {
    const char* what;
    std::string file;
    int error;
  } cases[] = {
      {"no marker", badMarker, platform::kBadFileMode},
      {"empty file", "", platform::kInputPastEnd},
      {"short header", full.substr(0, 4), platform::kInputPastEnd},
      {"shorter than its length", full.substr(0, 3000), platform::kInputPastEnd},
      {"longer than display memory", tooLong, platform::kBadFileMode},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh machine, so a blank cell proves that nothing of that case's file was
    // copied.
    testing::TestMachine machine;
    RecordingTrap caseTrap;
    machine.console.setTrap(caseTrap);
    machine.dir.writeFile("BAD.SCR", c.file);
    EXPECT_THROW(machine.console.showScreen("BAD.SCR"), int) << c.what;
    EXPECT_EQ(caseTrap.errors, std::vector<int>{c.error}) << c.what;
    // A blank in 0x07 is what a new machine's screen holds, so these checks show that no partial
    // image was copied.
    EXPECT_EQ(machine.display.cell(1, 1), (Cell{' ', 0x07})) << c.what;
    EXPECT_EQ(machine.display.cell(25, 80), (Cell{' ', 0x07})) << c.what;
    // The video stays off, as the trap leaves it.
    EXPECT_FALSE(machine.display.videoEnabled()) << c.what;
  }
}

// Counts the bytes read through it; a read fails when `failReads` is set.
struct CountingFiles : platform::FileServiceWrapper {
  using FileServiceWrapper::FileServiceWrapper;
  std::size_t bytesRead = 0;
  bool failReads = false;
  platform::ErrorNumber read(platform::FileHandle h, std::size_t maximum,
                             std::string& bytes) override {
    if (failReads) return platform::kDeviceIoError;
    const auto e = target_.read(h, maximum, bytes);
    bytesRead += bytes.size();
    return e;
  }
};

TEST_F(ConsoleTest, NothingPastTheLargestValidImageIsRead) {
  const std::string valid = buildScreenImage(testing::filledScreenImage('v', 0x1F));
  // One MiB of trailing bytes lies past a valid image; reading must stop short of it.
  m.dir.writeFile("BIG.SCR", valid + std::string(1 << 20, 'x'));
  struct Case {
    const char* file;
    int error;
  } cases[] = {{"BIG.SCR", 0}, {"C:\\dev\\zero", platform::kBadFileMode}};
  for (const auto& c : cases) {
    CountingFiles files(m.files);
    // A Machine is rebuilt around the counting wrapper, sharing the test machine's display, back
    // end and drives, so every read the console makes is counted.
    platform::Machine machine{m.display, m.backend, files, m.drives};
    Console console(machine);
    RecordingTrap caseTrap;
    console.setTrap(caseTrap);
    // The trap's throw is swallowed here; caseTrap.errors carries the result instead.
    try {
      console.showScreen(c.file);
    } catch (int) {
    }
    EXPECT_EQ(caseTrap.errors, c.error ? std::vector<int>{c.error} : std::vector<int>{}) << c.file;
    EXPECT_LE(files.bytesRead, kScreenImageFileMaximum) << c.file;
  }
  // The valid image stays on the shared display after both cases, so the device path's refusal
  // drew nothing.
  EXPECT_EQ(m.display.cell(25, 80), (Cell{'v', 0x1F}));
}

// An image longer than a screen showed on DOS as long as display memory
// held it: its first 4000 bytes are the screen. One longer than the
// adapter's memory is refused, the trap's subject saying why, and no more
// of a file is read than its length field and the memory allow.
TEST_F(ConsoleTest, ImagesUpToTheAdaptersDisplayMemoryShowTheirFirstScreen) {
  struct Case {
    bool colour;
    std::size_t length;
    int error;
  } cases[] = {
      {false, 4001, 0},
      {false, platform::kMonochromeMemoryBytes, 0},
      {false, platform::kMonochromeMemoryBytes + 1, platform::kBadFileMode},
      {true, 12000, 0},
      {true, platform::kColourMemoryBytes, 0},
      {true, platform::kColourMemoryBytes + 1, platform::kBadFileMode},
  };
  for (const auto& c : cases) {
    testing::TestMachine machine(c.colour);
    // The console is set to the display's own segment, so the limit is that adapter's memory.
    machine.console.setDisplaySegment(machine.display.segment());
    std::string image = testing::filledScreenImage('s', 0x1F);
    // The image is padded with 'n' to exactly c.length bytes. Only its first 4000 bytes, all 's',
    // are the screen.
    image.resize(c.length, 'n');  // past the screen: other cells
    // 70000 trailing bytes lie past every length tested, to show that reading stops at the header
    // plus the length field.
    machine.dir.writeFile("LONG.SCR", buildScreenImage(image) + std::string(70000, 'x'));
    CountingFiles files(machine.files);
    platform::Machine counted{machine.display, machine.backend, files, machine.drives};
    Console console(counted);
    console.setDisplaySegment(machine.display.segment());
    RecordingTrap caseTrap;
    console.setTrap(caseTrap);
    try {
      console.showScreen("LONG.SCR");
    } catch (int) {
    }
    const std::string what = std::to_string(c.length) + (c.colour ? " colour" : " monochrome");
    EXPECT_EQ(caseTrap.errors, c.error ? std::vector<int>{c.error} : std::vector<int>{}) << what;
    // Even a refused image may cost no more than its header and its claimed length.
    EXPECT_LE(files.bytesRead, kScreenImageHeaderSize + c.length) << what;
    if (c.error) {
      // The memory size is c.length - 1 because each refused case is exactly one byte over.
      EXPECT_EQ(console.subject(), "LONG.SCR: an image of " + std::to_string(c.length) +
                                       " bytes, more than the " + std::to_string(c.length - 1) +
                                       " of display memory");
      EXPECT_EQ(machine.display.cell(1, 1), (Cell{' ', 0x07})) << what;
    } else {
      EXPECT_EQ(machine.display.cell(1, 1), (Cell{'s', 0x1F})) << what;
      EXPECT_EQ(machine.display.cell(25, 80), (Cell{'s', 0x1F})) << what;
    }
  }
}

// An image shown at every pass that vanishes, or cannot be read, between
// two showings ends the program through the trap in force; the screen
// keeps the first showing.
TEST_F(ConsoleTest, ImageFailingBetweenTwoShowingsGoesToTheTrap) {
  struct Case {
    bool vanish;
    int error;
    std::string lastWords;
  } cases[] = {{true, platform::kFileNotFound, "STOCK11.SCR: file not found (error 53)"},
               {false, platform::kDeviceIoError, "STOCK11.SCR: device I/O error (error 57)"}};
  for (const auto& c : cases) {
    testing::TestMachine t;
    CountingFiles files(t.files);
    platform::Machine machine{t.display, t.backend, files, t.drives};
    // Each case runs with both the recording trap and the default ending trap, each time on a
    // fresh console over the same counting files.
    for (bool ownTrap : {true, false}) {
      Console console(machine);
      RecordingTrap recording;
      if (ownTrap) console.setTrap(recording);
      t.dir.writeFile("STOCK11.SCR", buildScreenImage(testing::filledScreenImage('s', 0x1E)));
      // failReads is reset so that the first showing succeeds.
      files.failReads = false;
      console.showScreen("STOCK11.SCR");
      if (c.vanish) {
        // The file is removed through the wrapper, so it is gone from the directory before the
        // second showing.
        ASSERT_EQ(files.remove("STOCK11.SCR"), platform::kNoError);
      } else {
        files.failReads = true;
      }
      try {
        console.showScreen("STOCK11.SCR");
        FAIL() << "the second showing went on";
      } catch (int error) {
        // An int can only come from the recording trap, and ProgramEnded only from the ending
        // trap.
        EXPECT_TRUE(ownTrap);
        EXPECT_EQ(error, c.error);
      } catch (const platform::ProgramEnded& end) {
        EXPECT_FALSE(ownTrap);
        EXPECT_EQ(end.exitStatus, 1);
        ASSERT_FALSE(end.lastWords.empty());
        // The ending trap's message comes last, after any message-line text among the last words.
        EXPECT_EQ(end.lastWords.back(), c.lastWords);
      }
      // The first showing stays on the screen, and the video stays off because it was switched off
      // before the failed read.
      EXPECT_EQ(t.display.cell(1, 1), (Cell{'s', 0x1E}));
      EXPECT_FALSE(t.display.videoEnabled());
    }
  }
}

TEST_F(ConsoleTest, MissingImageIsErrorFiftyThree) {
  EXPECT_THROW(m.console.showScreen("NONE.SCR"), int);
  EXPECT_EQ(trap.errors, std::vector<int>{platform::kFileNotFound});
}

TEST_F(ConsoleTest, WithoutATrapOfItsOwnAFailedImageEndsTheProgram) {
  testing::TestMachine machine;
  try {
    machine.console.showScreen("NONE.SCR");
    FAIL() << "the program did not end";
  } catch (const platform::ProgramEnded& end) {
    EXPECT_EQ(end.exitStatus, 1);
    // Only the diagnostic is there, because the message line is blank and adds nothing.
    ASSERT_EQ(end.lastWords.size(), 1u);
    EXPECT_EQ(end.lastWords[0], "NONE.SCR: file not found (error 53)");
  }
}

TEST_F(ConsoleTest, KeyTypedAheadEndsAWaitAtOnceAndAnArrowIsOneKey) {
  // extendedKey('H') is one two-byte key, so waitAnyKey takes only "x" and leaves three keys.
  m.backend.typeKeys({"x", extendedKey('H'), "y", "z"});
  m.console.waitAnyKey();
  EXPECT_EQ(m.backend.keysLeft(), 3u);
  EXPECT_EQ(m.console.waitKey(), extendedKey('H'));
  EXPECT_EQ(m.console.pollKey(), "y");
  EXPECT_EQ(m.console.pollKey(), "z");
  // With nothing left to read, a blocking wait makes the test back end throw KeysExhausted instead
  // of hanging.
  EXPECT_THROW(m.console.waitKey(), platform::KeysExhausted);  // a wait blocks
}

TEST_F(ConsoleTest, PollReturnsAtOnceEveryTimeNoKeyIsWaiting) {
  // A hundred empty polls in a row show that pollKey never blocks.
  for (int poll = 0; poll < 100; ++poll) ASSERT_EQ(m.console.pollKey(), "") << poll;
  m.backend.typeKey("k");
  EXPECT_EQ(m.console.pollKey(), "k");
  EXPECT_EQ(m.console.pollKey(), "");
}

TEST_F(ConsoleTest, CtrlCAndCtrlBreakEndTheProgramAtEveryKeyRead) {
  using namespace std::string_literals;
  // The s literal keeps both NUL bytes of "\0\0". Both it and Ctrl-backslash report Ctrl-Break.
  const std::pair<std::string, std::string> breaks[] = {{"\x03", "Ended by Ctrl-C."},
                                                        {"\x1c", "Ended by Ctrl-Break."},
                                                        {"\0\0"s, "Ended by Ctrl-Break."}};
  // Every path that reads a key is covered, including an acknowledged showMessage, which waits
  // through waitAnyKey.
  const std::function<void(Console&)> reads[] = {
      [](Console& c) { c.pollKey(); }, [](Console& c) { c.waitKey(); },
      [](Console& c) { c.waitAnyKey(); },
      [](Console& c) { c.showMessage(12, 0, 5, "Place data disk in drive", true); }};
  for (const auto& [key, words] : breaks) {
    for (const auto& read : reads) {
      testing::TestMachine machine;
      // "after" is queued behind the break to show that nothing is read past it.
      machine.backend.typeKeys({key, "after"});
      try {
        read(machine.console);
        FAIL() << "the program did not end";
      } catch (const platform::ProgramEnded& end) {
        // An empty successor means the program ended without starting another.
        EXPECT_EQ(end.successor, "");
        EXPECT_EQ(end.exitStatus, kInterruptedStatus);
        ASSERT_FALSE(end.lastWords.empty());
        EXPECT_EQ(end.lastWords.back(), words);
      }
      EXPECT_EQ(machine.backend.keysLeft(), 1u);  // nothing read past the break
    }
  }
  // Ctrl-2 (0 and scan code 3) is an ordinary extended key.
  m.backend.typeKey(extendedKey('\x03'));
  EXPECT_EQ(m.console.pollKey(), extendedKey('\x03'));
}

TEST_F(ConsoleTest, ClearMessageLineKeepsColumnEighty) {
  m.console.setTextColor(15, 4);
  m.console.moveCursor(25, 1);
  // 80 z's in 15 on 4 (attribute 0x4F) fill row 25, leaving a wrap pending without scrolling.
  m.console.writeText(std::string(80, 'z'), false);
  m.console.setTextColor(12, 0);
  m.console.clearMessageLine();
  EXPECT_EQ(m.text(25, 1, 79), std::string(79, ' '));
  // The cleared cells take the current colours, 12 on 0, which is attribute 0x0C.
  EXPECT_EQ(m.display.cell(25, 79).attribute, 0x0C);
  EXPECT_EQ(m.display.cell(25, 80), (Cell{'z', 0x4F}));
}

TEST_F(ConsoleTest, ClearingTheWholeMessageLineTakesColumnEightyAndScrollsNothing) {
  m.console.moveCursor(24, 1);
  m.console.writeText("above", false);
  m.console.moveCursor(25, 1);
  m.console.writeText(std::string(80, 'z'), false);
  m.console.setTextColor(0, 0);
  // clearMessageLine moves the cursor to (25, 1), cancelling the wrap left pending by the z's. Its
  // own 80 blanks then end in column 80 without scrolling, which row 24 still reading "above"
  // proves.
  m.console.clearMessageLine(MessageLineSpan::kWholeRow);
  EXPECT_EQ(m.text(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(m.display.cell(25, 80).attribute, 0x00);
  EXPECT_EQ(m.row(24), "above");
}

// The cursor during the wait (seen from the back end's wait hook) and
// after the key.
TEST_F(ConsoleTest, WaitKeyShowsOrHidesTheCursorAsAsked) {
  struct Case {
    KeyCursor cursor;
    bool visibleBefore, visibleWhileWaiting, visibleAfter;
  } cases[] = {
      {KeyCursor::kAsItIs, true, true, true},
      {KeyCursor::kAsItIs, false, false, false},
      {KeyCursor::kHideAfter, true, true, false},
      {KeyCursor::kShowWhileWaiting, false, true, false},
  };
  for (const auto& c : cases) {
    // Visibility is set first; the onWait hook then records it at the moment the back end waits.
    m.console.moveCursor(std::nullopt, std::nullopt, c.visibleBefore);
    // The flag starts opposite to the expected value, so a hook that never runs fails the check.
    bool whileWaiting = !c.visibleWhileWaiting;
    m.backend.onWait = [&] { whileWaiting = m.display.cursor.visible; };
    m.backend.typeKey("k");
    EXPECT_EQ(m.console.waitKey(c.cursor), "k");
    EXPECT_EQ(whileWaiting, c.visibleWhileWaiting) << static_cast<int>(c.cursor);
    EXPECT_EQ(m.display.cursor.visible, c.visibleAfter) << static_cast<int>(c.cursor);
  }
}

// A message line kept across a new screen image comes back in the colours
// it showed (a bright background and a blinking one alike), and neither
// the cursor nor the colours in force move.
TEST_F(ConsoleTest, MessageLineKeptAcrossAScreenImageComesBackAsItShowed) {
  m.console.moveCursor(25, 1);
  // 30 on 12 is yellow 14 blinking on bright red 12, the hardest case to keep.
  m.console.setTextColor(30, 12);
  m.console.writeText("Done", false);
  m.console.setTextColor(15, 0);
  m.console.writeText(std::string(76, '.'), false);
  const MessageLineCells kept = m.console.messageLine();
  // The new image repaints row 25, and showScreen leaves the colours at the notice's 14 on 1.
  ASSERT_EQ(show(buildScreenImage(testing::filledScreenImage('s', 0x1E))), 0);
  // The cursor is recorded after the image, to show that putMessageLine leaves it where it was.
  const platform::Cursor cursor = m.display.cursor;
  m.console.putMessageLine(kept);
  EXPECT_EQ(m.row(25), "Done" + std::string(76, '.'));
  EXPECT_EQ(m.display.shown(25, 1), (ShownColours{14, 12, true}));
  EXPECT_EQ(m.display.shown(25, 80), (ShownColours{15, 0, false}));
  EXPECT_EQ(m.row(24), std::string(80, 's'));
  EXPECT_EQ(m.display.cursor.row, cursor.row);
  EXPECT_EQ(m.display.cursor.column, cursor.column);
  // These are still the notice's colours from showScreen, untouched by putMessageLine.
  EXPECT_EQ(m.console.foreground(), 14);
  EXPECT_EQ(m.console.background(), 1);
}

// The back end holds the message line as last shown, for a signal that
// ends the program between two key reads.
TEST_F(ConsoleTest, EveryKeyReadLeavesTheShownMessageLineWithTheBackEnd) {
  m.console.moveCursor(25, 5);
  // 0x84 in code page 437 must reach the back end as U+00E4.
  m.console.writeText("Exporting \x84", false);  // 'ä' in code page 437
  m.backend.typeKeys({"x", "y"});
  // The wait presents the screen and so hands over the line.
  m.console.waitKey();
  EXPECT_EQ(m.backend.keptLastWords(), "Exporting \u00e4");
  m.console.clearMessageLine();
  // Clearing changes the display's generation, so this poll hands over the now empty line.
  m.console.pollKey();
  EXPECT_EQ(m.backend.keptLastWords(), "");
  EXPECT_EQ(m.console.messageLineText(), "");
}

TEST_F(ConsoleTest, WritingUpToTheLastCellScrollsOnlyWithALineEnd) {
  m.console.moveCursor(1, 1);
  m.console.writeText("top", false);
  // Ten characters from column 71 reach the last cell of the page without scrolling; "top" stays
  // on row 1.
  m.console.moveCursor(25, 71);
  m.console.writeText("0123456789", false);
  EXPECT_EQ(m.text(1, 1, 3), "top");
  EXPECT_EQ(m.text(25, 71, 10), "0123456789");
  // A line end on its own scrolls: the digits move up to row 24, row 25 is blank, and the cursor
  // is at (25, 1).
  m.console.writeText("", true);
  EXPECT_EQ(m.text(24, 71, 10), "0123456789");
  EXPECT_EQ(m.row(25), "");
  EXPECT_EQ(m.display.cursor.row, 25);
  EXPECT_EQ(m.display.cursor.column, 1);
}

// A page of the terminal's size: the cursor reaches its last cell, the
// message line is its last row, a screen image does not land on it, and
// the page is bounded.
TEST_F(ConsoleTest, ALargerPageHasItsMessageLineAtTheBottom) {
  // A 120x40 page: the cursor, the message row and scrolling must all follow it.
  m.display.setTextSize(120, 40);
  m.console.moveCursor(99, 999);
  EXPECT_EQ(m.display.cursor.row, 40);
  EXPECT_EQ(m.display.cursor.column, 120);
  m.console.writeText("x", false);
  EXPECT_EQ(m.text(40, 120, 1), "x");
  EXPECT_EQ(m.console.messageRow(), 40);
  m.console.showMessage(12, 0, 5, "Saved", false);
  EXPECT_EQ(m.console.messageLineText(), "Saved");
  // "Saved" starts in column 5, and the "x" written earlier stays in column 120: 4 + 5 + 110 + 1 =
  // 120 cells.
  EXPECT_EQ(m.row(40), "    Saved" + std::string(110, ' ') + "x");
  // An 80x25 image's worth of bytes does not show on the larger page, whose row 1 stays blank.
  m.display.copyToMemory(m.display.segment(), 0, std::vector<std::uint8_t>(4000, 'A'));
  EXPECT_EQ(m.row(1), "");
  m.console.writeText("", true);  // a line end on the last row scrolls the page
  EXPECT_EQ(m.text(39, 120, 1), "x");
  // Display memory holds two bytes, character and attribute, for each cell of the page: 2 * 120 *
  // 40 = 9600.
  EXPECT_EQ(m.display.memory().size(), 2u * 120 * 40);
  // Sizes are bounded: 10 columns become 80, and 100000 rows are cut to kMostRows.
  m.display.setTextSize(10, 100000);
  EXPECT_EQ(m.display.columns(), 80);
  EXPECT_EQ(m.display.rows(), platform::kMostRows);
}

TEST_F(ConsoleTest, BrightBackgroundsAreSteadyAndBlinkComesFromTheForeground) {
  // Blinking is on. Backgrounds 8-15 set through setTextColor still show bright and steady, and
  // blink comes only from a foreground of 16 + n, so 28 shows as 12 blinking.
  m.display.writePort(platform::kModeControlPort, 0x29);
  struct Case {
    int foreground, background;
    ShownColours shown;
  } cases[] = {
      {14, 12, {14, 12, false}},  // "PgDn for "
      {30, 12, {14, 12, true}},   // "< MORE >"
      {14, 15, {14, 15, false}},  // a slot
      {28, 0, {12, 0, true}},
  };
  for (const auto& c : cases) {
    m.console.setTextColor(c.foreground, c.background);
    m.console.moveCursor(5, 5);
    m.console.writeText("x", false);
    EXPECT_EQ(m.display.shown(5, 5), c.shown) << c.foreground << " on " << c.background;
  }
}

TEST_F(ConsoleTest, ImageAttributeBitSevenBlinksOnlyWhileBlinkingIsOn) {
  // Each 0xC4 byte serves as both the character and its attribute; that attribute has bit 7 set,
  // with 4 as foreground and background.
  const std::string image(platform::kDisplayBytes, '\xC4');  // 'Ä' in blinking 4 on 4
  ASSERT_EQ(show(buildScreenImage(image)), 0);
  EXPECT_EQ(m.display.shown(1, 1), (ShownColours{4, 4, true}));
  // 0x09 switches blinking off, so bit 7 shows as a bright background instead: 4 becomes 12.
  m.display.writePort(platform::kModeControlPort, 0x09);
  EXPECT_EQ(m.display.shown(1, 1), (ShownColours{4, 12, false}));
}

TEST_F(ConsoleTest, MessageToAcknowledgeBeepsWaitsAndClearsInItsColours) {
  m.backend.typeKey(extendedKey('P'));
  m.console.showMessage(12, 0, 5, "Disk full", true);
  // The message beeps exactly once, at 500 Hz for 2 ticks.
  EXPECT_EQ(m.backend.tones(), (std::vector<platform::Tone>{{500, 2}}));
  EXPECT_EQ(m.backend.keysLeft(), 0u);
  // After the key, row 25 is blank. Attribute 0x0C at column 5 shows that the clear used the
  // message's colours, 12 on 0.
  EXPECT_EQ(m.row(25), "");
  EXPECT_EQ(m.display.cell(25, 5).attribute, 0x0C);
}

}  // namespace
}  // namespace pf::console
