/*
 * Tests the commands on original DOS record files: listing them as CSV or hex in key order,
 * converting a history file into one of our record files, and the refusals along the way. Files
 * come from samplesDir() when samples are present, otherwise from LegacyFileBuilder output written
 * into a ScopedTempDir, which the tests then reach by relative names. Listings are captured
 * through capturedOutput and compared byte for byte. Every refused convert is also checked to have
 * left no target file behind.
 */
#include "tools/pfdata/legacy_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "platform/quoted_value.h"
#include "recordmanager/legacy/testing/legacy_file_builder.h"
#include "recordmanager/legacy/testing/samples.h"
#include "tests/test_util.h"
#include "tools/pfdata/record_dump.h"
#include "tools/pfdata/record_import.h"

namespace pf::pfdata {
namespace {

using recordmanager::legacy::testing::LegacyFileBuilder;
using recordmanager::legacy::testing::samplesDir;

// Runs dumpOriginal into a captured stream and returns what it wrote. A failure is reported with
// its error, but whatever was written is still returned. The caller's `notice` is passed through
// so the caller can check it.
std::string dumpedOriginal(const std::string& path, int key, std::string& notice) {
  return pf::testing::capturedOutput([&](std::FILE* out) {
    std::string error;
    EXPECT_TRUE(dumpOriginal(path, key, out, notice, error)) << error;
  });
}

// Counts newline characters; each listed line, CSV or hex, ends with one.
std::size_t lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// With key -1 on a file of neither suite layout, the listing follows key 0. Each line is one
// record as lowercase hex, two characters a byte.
TEST(OriginalDumpTest, OtherFilesAsHexInKeyOrder) {
  if (samplesDir().empty()) GTEST_SKIP() << "no legacy samples";
  std::string notice;
  std::string byKey0 = dumpedOriginal(samplesDir() + "/MBBSEMU.DAT", -1, notice);
  EXPECT_EQ(lines(byKey0), 4u);
  EXPECT_EQ(byKey0.substr(0, 14), "00005379736f70");  // \0\0Sysop
  // The first newline falls at twice the record length: 74-byte records give 148 hex characters a
  // line.
  EXPECT_EQ(byKey0.find('\n'), 2 * 74u);
  EXPECT_EQ(notice, "");
  // Key 1 (integer) begins with -615634567 = DB4E2979h at offset 34.
  std::string byKey1 = dumpedOriginal(samplesDir() + "/MBBSEMU.DAT", 1, notice);
  // Offset 34 begins at hex character 68. The integer's four bytes appear low byte first, so
  // DB4E2979h reads as 79294edb.
  EXPECT_EQ(byKey1.substr(2 * 34, 8), "79294edb");

  // Only the fixed part of each variable-length record is listed. 16 hex characters a line means 8
  // bytes, and the notice tells the user the rest was left out.
  std::string variable = dumpedOriginal(samplesDir() + "/VARIABLE.DAT", 1, notice);
  EXPECT_EQ(lines(variable), 1024u);
  EXPECT_EQ(variable.find('\n'), 16u);
  EXPECT_NE(notice.find("variable part was left out"), std::string::npos) << notice;

  std::string error;
  // Keys are numbered from 0, so on a file of 4 keys the number 4 is one past the last and is
  // refused. The error gives the key count.
  EXPECT_FALSE(dumpOriginal(samplesDir() + "/MBBSEMU.DAT", 4, stdout, notice, error));
  EXPECT_EQ(error,
            platform::quotedPath(samplesDir() + "/MBBSEMU.DAT") + " has 4 keys, numbered from 0");
}

// An original history file as the DOS suite kept it: key 2 compares the
// date as text, month first.
std::string originalHistory(const char* thirdDate) {
  // Three 63-byte records of one symbol, each blank-padded after its date and price. The third
  // date is the caller's, so a test can supply an out-of-order or impossible date.
  LegacyFileBuilder builder(63);
  builder.key({{0, 7, 1, 0, 0}}).key({{7, 10, 1, 0, 0}}).key({{0, 7, 1, 0, 0}, {7, 10, 1, 0, 0}});
  for (const char* date : {"12-31-1989", "01-02-1990", thirdDate}) {
    // Seven characters of symbol, ten of date, then the price, following the field widths of the
    // history layout.
    std::string record = std::string("IBM    ") + date + "101.5";
    record.resize(63, ' ');
    builder.record(record);
  }
  return builder.build();
}

TEST(OriginalDumpTest, HistoryAsCsvInTheOriginalKeyOrder) {
  pf::testing::ScopedTempDir dir;
  dir.writeFile("HISTORY.DAT", originalHistory("06-15-1989"));
  std::string notice;
  // Read by the key the programs use, the dates sort as month-first text: 01-02-1990, then
  // 06-15-1989, then 12-31-1989. The header and the CRLF line ends are those of the usual CSV.
  EXPECT_EQ(dumpedOriginal("HISTORY.DAT", -1, notice),
            "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\r\n"
            "IBM,01-02-1990,101.5,,,,,\r\n"
            "IBM,06-15-1989,101.5,,,,,\r\n"
            "IBM,12-31-1989,101.5,,,,,\r\n");
}

TEST(OriginalConvertTest, HistoryGetsCalendarOrderAndIsAllOrNothing) {
  pf::testing::ScopedTempDir dir;
  dir.writeFile("OLD.DAT", originalHistory("06-15-1989"));
  std::string error;
  // Under our keys, history is ordered by symbol and calendar date, so the same three dates now
  // list 1989 before 1990.
  ASSERT_TRUE(convertOriginal("OLD.DAT", "NEW.DAT", error)) << error;
  std::string converted = pf::testing::capturedOutput(
      [&](std::FILE* out) { EXPECT_TRUE(dumpCsv("NEW.DAT", out, error)); });
  EXPECT_EQ(converted,
            "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\r\n"
            "IBM,06-15-1989,101.5,,,,,\r\n"
            "IBM,12-31-1989,101.5,,,,,\r\n"
            "IBM,01-02-1990,101.5,,,,,\r\n");

  // A convert into a file that now exists is refused rather than added to.
  EXPECT_FALSE(convertOriginal("OLD.DAT", "NEW.DAT", error));
  EXPECT_EQ(error, "\"NEW.DAT\" already exists; convert makes a new file");
  // A dangling symlink counts as existing. The convert refuses it and does not create the file the
  // link points to.
  std::filesystem::create_symlink("MISSING.DAT", "LINK.DAT");
  EXPECT_FALSE(convertOriginal("OLD.DAT", "LINK.DAT", error));
  EXPECT_EQ(error, "\"LINK.DAT\" already exists; convert makes a new file");
  EXPECT_FALSE(dir.exists("MISSING.DAT"));

  // February 30 passes as text but is no calendar date. The error names the record by its position
  // counted from 1 and by its blank-padded symbol, and no target is left.
  dir.writeFile("BAD.DAT", originalHistory("02-30-1989"));
  EXPECT_FALSE(convertOriginal("BAD.DAT", "OTHER.DAT", error));
  EXPECT_EQ(error, "record 3 (symbol \"IBM    \"): date \"02-30-1989\" is not a calendar date");
  EXPECT_FALSE(dir.exists("OTHER.DAT"));

  // The bytes of a damaged record reach the terminal as their code page
  // 437 text, never as control sequences.
  std::string hostile = std::string("\x1B]0;\"\x07 ") +
                        "\x1B[2J\x9B"
                        "1m555";
  // Padded to the history record length, so the file is read in the history layout and the damaged
  // bytes fill its symbol and date fields.
  hostile.resize(63, ' ');
  dir.writeFile("HOSTILE.DAT", LegacyFileBuilder(63)
                                   .key({{0, 7, 1, 0, 0}})
                                   .key({{7, 10, 1, 0, 0}})
                                   .key({{0, 7, 1, 0, 0}, {7, 10, 1, 0, 0}})
                                   .record(hostile)
                                   .build());
  // The convert still fails on the date, and the error carries the record's bytes only in the
  // printable form shown.
  EXPECT_FALSE(convertOriginal("HOSTILE.DAT", "OTHER.DAT", error));
  EXPECT_EQ(error,
            "record 1 (symbol \"\u2190]0;\\\"\u2022 \"): date \"\u2190[2J\u00A21m555\" is not a "
            "calendar date");
  EXPECT_FALSE(dir.exists("OTHER.DAT"));
}

// A DOS file holding two records of each of two days: an import into it
// is refused and changes nothing; converted, all are kept, and an import
// of one day leaves its one record in place of both, the other day's two
// staying.
TEST(OriginalConvertTest, DuplicatesAreKeptUntilAnImportReplacesThem) {
  pf::testing::ScopedTempDir dir;
  LegacyFileBuilder builder(63);
  builder.key({{0, 7, 1, 0, 0}}).key({{7, 10, 1, 0, 0}}).key({{0, 7, 1, 0, 0}, {7, 10, 1, 0, 0}});
  // Each string is a ten-character date followed by one digit, which lands in quoteA. The four
  // records stay distinct while each date is shared by two of them.
  for (const char* day : {"12-31-19891", "12-31-19892", "01-02-19903", "01-02-19904"}) {
    std::string record = std::string("IBM    ") + day;
    record.resize(63, ' ');
    builder.record(record);
  }
  dir.writeFile("HISTORY.DAT", builder.build());
  const std::string original = dir.readFile("HISTORY.DAT");
  const std::string csv =
      "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\nIBM,12-31-1989,102,,,102,101,\n";
  std::string error;
  // Our import refuses the original file outright. Its bytes are compared afterwards to show
  // nothing was written.
  EXPECT_FALSE(importCsv("HISTORY.DAT", recordmanager::historyLayout(), csv, error));
  EXPECT_NE(error.find("is not a record file of ours"), std::string::npos) << error;
  EXPECT_EQ(dir.readFile("HISTORY.DAT"), original);

  // Unlike an import, the convert keeps both records of each date; neither replaces the other.
  ASSERT_TRUE(convertOriginal("HISTORY.DAT", "NEW.DAT", error)) << error;
  const auto dumped = [&] {
    return pf::testing::capturedOutput(
        [&](std::FILE* out) { EXPECT_TRUE(dumpCsv("NEW.DAT", out, error)) << error; });
  };
  EXPECT_EQ(dumped(),
            "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\r\n"
            "IBM,12-31-1989,1,,,,,\r\n"
            "IBM,12-31-1989,2,,,,,\r\n"
            "IBM,01-02-1990,3,,,,,\r\n"
            "IBM,01-02-1990,4,,,,,\r\n");
  ImportResult result;
  // One 12-31-1989 line replaces that day's stored records and is counted as one replacement. The
  // 01-02-1990 pair stays.
  ASSERT_TRUE(importCsv("NEW.DAT", recordmanager::historyLayout(), csv, "", result, error))
      << error;
  EXPECT_EQ(result.replaced, 1u);
  EXPECT_EQ(dumped(),
            "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\r\n"
            "IBM,12-31-1989,102,,,102,101,\r\n"
            "IBM,01-02-1990,3,,,,,\r\n"
            "IBM,01-02-1990,4,,,,,\r\n");
}

TEST(OriginalConvertTest, OnlyTheSuitesLayoutsAndReadableFiles) {
  pf::testing::ScopedTempDir dir;
  std::string error;
  // A 74-byte layout is neither history (63) nor positions (60), so convert refuses and names the
  // record length.
  dir.writeFile("OTHER.DAT",
                LegacyFileBuilder(74).key({{0, 4}}).record(std::string(74, 'x')).build());
  EXPECT_FALSE(convertOriginal("OTHER.DAT", "NEW.DAT", error));
  EXPECT_NE(error.find("records of 74 bytes"), std::string::npos) << error;
  // Cut off after 512 bytes, the file is refused as truncated with status 2, and no NEW.DAT
  // appears.
  dir.writeFile("CUT.DAT", originalHistory("06-15-1989").substr(0, 512));
  EXPECT_FALSE(convertOriginal("CUT.DAT", "NEW.DAT", error));
  EXPECT_NE(error.find("(status 2): the file is truncated"), std::string::npos) << error;
  // A FIFO is refused at once, never waited on for a writer.
  ASSERT_EQ(::mkfifo("PIPE.DAT", 0644), 0);
  // A FIFO opened for reading would block until a writer appears. The check answers false instead,
  // and convert reports the file as not regular.
  EXPECT_FALSE(isOriginalRecordFile("PIPE.DAT"));
  EXPECT_FALSE(convertOriginal("PIPE.DAT", "NEW.DAT", error));
  EXPECT_EQ(error, "cannot read \"PIPE.DAT\" (status 30): it is not a regular file");
  EXPECT_FALSE(dir.exists("NEW.DAT"));
}

TEST(OriginalDumpTest, AKeyThatContradictsTheFileIsNotListed) {
  pf::testing::ScopedTempDir dir;
  // Key 0 allows no duplicates, yet two records share its value.
  dir.writeFile("TWICE.DAT",
                LegacyFileBuilder(4).key({{0, 2}}).record("ab-1").record("ab-2").build());
  std::string notice, error;
  std::string out = pf::testing::capturedOutput(
      [&](std::FILE* f) { EXPECT_FALSE(dumpOriginal("TWICE.DAT", 0, f, notice, error)); });
  // The contradiction is found before any record is written, so the output stays empty.
  EXPECT_EQ(out, "");
  EXPECT_EQ(
      error,
      "cannot read \"TWICE.DAT\" by key 0 (status 2): key 0 allows no duplicates, yet records 1 "
      "and 2 have the same value");
}

// `dump FILE` of a file the user may not read, an original or ours, names
// the one status of that cause, as every program does.
TEST(OriginalDumpTest, AFileThatMayNotBeReadIsAPermissionError) {
  // The converted NEW.DAT is one of our files, so the loop shows an original and one of ours
  // failing the same way.
  pf::testing::ScopedTempDir dir;
  dir.writeFile("OLD.DAT", originalHistory("06-15-1989"));
  std::string error;
  ASSERT_TRUE(convertOriginal("OLD.DAT", "NEW.DAT", error)) << error;
  for (const char* path : {"OLD.DAT", "NEW.DAT"}) {
    // Mode 0 takes away read permission for the checks below, which run while a
    // PermissionsEnforced object is alive.
    ASSERT_EQ(::chmod(path, 0), 0);
    pf::testing::PermissionsEnforced enforced;
    // What main() does: an original it cannot look into goes to dumpCsv.
    EXPECT_FALSE(isOriginalRecordFile(path));
    std::FILE* out = std::tmpfile();
    EXPECT_FALSE(dumpCsv(path, out, error));
    std::fclose(out);
    // dumpCsv and dumpOriginal both report status 94 for the unreadable file.
    EXPECT_TRUE(error.starts_with("cannot read " + platform::quotedPath(path) + " (status 94)"))
        << error;
    std::string notice;
    // A fresh tmpfile is opened inline because the first one was closed above.
    EXPECT_FALSE(dumpOriginal(path, -1, out = std::tmpfile(), notice, error));
    std::fclose(out);
    EXPECT_TRUE(error.starts_with("cannot read " + platform::quotedPath(path) + " (status 94)"))
        << error;
  }
}

}  // namespace
}  // namespace pf::pfdata
