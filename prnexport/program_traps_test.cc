/*
 * Drives the run-time trap through a full export of the one symbol AAA. It checks prompting and
 * retry for a drive that is not ready and for printer faults, and the diagnostic end with no file
 * left behind on other failures. It also checks a missing export directory or screen image.
 */
#include "prnexport/program_traps.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "prnexport/prnexport_harness.h"

namespace pf::prnexport {
namespace {

using namespace testing;
using platform::Tone;

const std::vector<HistoryRow> kHistory = {{"AAA", "01-02-1989", "1", "1", "1", "1"},
                                          {"AAA", "01-03-1989", "2", "2", "2", "2"}};
// Builds one expected export line. The line is 60 columns wide, with the date as yymmdd in columns
// 1 to 6, the value in columns 11, 23, 35 and 49, and a trailing CRLF.
std::string lineOf(char value, const char* yymmdd) {
  std::string line(60, ' ');
  line.replace(0, 6, yymmdd);
  for (int column : {11, 23, 35}) line[column - 1] = value;
  line[48] = value;
  return line + "\r\n";
}
// The two history records give two lines, in date order.
const std::string kLines = lineOf('1', "890102") + lineOf('2', "890103");

class RunTimeErrorTrapTest : public ::testing::Test {
 protected:
  void SetUp() override { h.writeSuite({{"AAA", "S"}}, kHistory); }
  Harness h;
};

TEST_F(RunTimeErrorTrapTest, NotReadyDriveIsRetriedUntilTheDirectoryAppears) {
  // Drive E: is mounted on a directory that is not there yet.
  const std::string floppy = h.tm.dir.path() + "/floppy";
  h.tm.drives.mount('E', floppy);
  h.tm.dir.writeFile("CONFIG.DAT", "a,b,c,E,\r\n");
  int waits = 0;
  // Waits 1 and 2 take Down and Enter. Wait 3 is the first not-ready prompt, shown in the
  // announcement's 14 on 0. At wait 4 the directory is created, so the retry after "y" succeeds
  // and Esc then leaves.
  h.tm.backend.onWait = [&] {
    ++waits;
    if (waits == 3) {
      EXPECT_EQ(h.text(25, 5, 50), "Place data disk in drive, press any key when ready");
      EXPECT_EQ(h.colours(25, 5), (platform::ShownColours{14, 0, false}));  // the announcement's
    }
    if (waits == 4) std::filesystem::create_directory(floppy);
  };
  h.keys({kDown, kEnter, "x", "y", kEsc});
  EXPECT_EQ(h.run().successor, "PFMENU");
  EXPECT_EQ(h.tm.dir.readFile("floppy/AAA.PRN"), kLines);
  EXPECT_EQ(h.tones(), (std::vector<Tone>{{500, 2}, {400, 2}, {400, 2}}));
}

TEST_F(RunTimeErrorTrapTest, PromptCasesRetryTheFailedWriteOnce) {
  const std::pair<platform::ErrorNumber, const char*> cases[] = {
      {platform::kDeviceFault, "Turn on printer, press any key when ready"},
      {platform::kOutOfPaper, "Printer out of paper, press any key when ready"},
  };
  for (const auto& [error, prompt] : cases) {
    Harness fresh;
    fresh.writeSuite({{"AAA", "S"}}, kHistory);
    int writes = 0;
    // Only the second write fails. After the key, that write is performed again and the file comes
    // out whole.
    fresh.files.fault = [&, error = error](std::string_view operation, std::string_view) {
      return operation == "write" && ++writes == 2 ? error : platform::kNoError;
    };
    fresh.keys({kDown, kEnter, "x"});
    EXPECT_THROW(fresh.run(), platform::KeysExhausted);
    EXPECT_EQ(fresh.text(25, 5, std::string_view(prompt).size()), prompt);
    EXPECT_EQ(fresh.exported("AAA.PRN"), kLines);
    EXPECT_EQ(fresh.tones(), (std::vector<Tone>{{500, 2}, {400, 2}}));
  }
}

TEST_F(RunTimeErrorTrapTest, OtherFailuresEndWithTheDiagnosticLines) {
  struct Case {
    const char* operation;
    platform::ErrorNumber error;
  };
  for (const Case& c : {Case{"create", platform::kPathNotFound}, Case{"write", platform::kDiskFull},
                        Case{"close", platform::kDeviceIoError}}) {
    Harness fresh;
    fresh.writeSuite({{"AAA", "S"}}, kHistory);
    // A failed create, write or close on the export file ends the program. The DEVICE line names
    // the final .PRN path, not the temporary name, and the temporary "AAA.PR~" is removed.
    fresh.files.fault = [&](std::string_view operation, std::string_view path) {
      // The export file, under its temporary name until it is complete.
      const bool exportFile = path.find("\\AAA.PR") != std::string_view::npos;
      return operation == c.operation && exportFile ? c.error : platform::kNoError;
    };
    fresh.keys({kDown, kEnter});
    const auto ended = fresh.run();
    EXPECT_EQ(ended.successor, "") << c.operation;
    EXPECT_NE(ended.exitStatus, 0);
    const std::string device =
        "DEVICE  =  0  " + pf::testing::dosPathOf(fresh.exportDir()) + "\\AAA.PRN";
    ASSERT_GE(ended.lastWords.size(), 2u);
    EXPECT_EQ(ended.lastWords[ended.lastWords.size() - 2], device);
    EXPECT_EQ(ended.lastWords.back(), "ERROR # =  " + std::to_string(c.error) + " ");
    EXPECT_FALSE(fresh.tm.dir.exists("out/AAA.PR~")) << c.operation;  // nothing left behind
  }
}

TEST_F(RunTimeErrorTrapTest, MissingDirectoryBelowAReadyDriveIsPathNotFound) {
  // The drive is ready but the directory is missing, so this is status 76 and ends the program
  // rather than prompting.
  std::filesystem::remove(h.exportDir());
  h.keys({kDown, kEnter});
  const auto ended = h.run();
  EXPECT_EQ(ended.lastWords.back(), "ERROR # =  76 ");
}

TEST_F(RunTimeErrorTrapTest, MissingScreenImageEndsWithError53) {
  // The screen image is read under the run-time trap, so a missing STOCK11.SCR ends the program
  // with status 53.
  std::filesystem::remove(h.tm.dir.path() + "/STOCK11.SCR");
  const auto ended = h.run();
  EXPECT_EQ(ended.successor, "");
  EXPECT_EQ(ended.lastWords,
            (std::vector<std::string>{"DEVICE  =  0  STOCK11.SCR", "ERROR # =  53 "}));
}

}  // namespace
}  // namespace pf::prnexport
