// Two programs of the suite on one record file at once, as processes: the
// real `pfdata import` adding to HISTORY.DAT while prnexport's own export
// code writes "**ALL**" from it on a headless machine, and two imports
// into one file that does not exist yet; with the file kept by each
// engine.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless_backend.h"
#include "platform/host_file_service.h"
#include "prnexport/configuration.h"
#include "prnexport/export_history.h"
#include "prnexport/headless_prnexport.h"
#include "prnexport/program_run.h"
#include "prnexport/program_state.h"
#include "prnexport/suite_builder.h"
#include "prnexport/symbol_list.h"
#include "recordmanager/open_record_file.h"
#include "recordmanager/test_records.h"
#include "tests/test_util.h"

extern char** environ;

namespace pf {
namespace {

constexpr int kSymbols = 24;
constexpr int kDays = 360;   // dates per symbol once every import is in
constexpr int kImports = 5;  // each adds every sixth date of every symbol
constexpr int kShares = kImports + 1;

std::string symbolOf(int s) { return "SYM" + std::to_string(100 + s); }

std::string dateOf(int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", 1 + day / 28 % 12, 1 + day % 28,
                1950 + day / (12 * 28));
  return text;
}

// The pfdata built with this test: in PF_BIN_DIR, else in the build's
// bin/ beside this test's directory.
std::string pfdata() {
  if (const char* bin = std::getenv("PF_BIN_DIR"); bin && *bin) return std::string(bin) + "/pfdata";
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string() +
         "/bin/pfdata";
}

// Starts `argv` as a process with its output in `log`.
pid_t start(const std::vector<std::string>& argv, const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int exitCode(pid_t pid) {
  int status = 0;
  if (pid <= 0) return -1;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string historyCsv(int share) {
  std::string csv = "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\n";
  for (int s = 0; s < kSymbols; ++s) {
    for (int day = share; day < kDays; day += kShares) {
      csv +=
          symbolOf(s) + "," + dateOf(day) + ",12 3/8,,,12 1/2,12 1/4," + std::to_string(day) + "\n";
    }
  }
  return csv;
}

// The number of lines of each symbol's .PRN file in `dir` (-1 for a
// missing file), and whether its dates are the dates of a whole number of
// the history's shares: those of the first file and of 0 or more imports.
std::map<std::string, int> exportedLines(const std::string& dir) {
  std::map<std::string, int> lines;
  for (int s = 0; s < kSymbols; ++s) {
    std::ifstream in(dir + "/" + symbolOf(s) + ".PRN");
    int count = -1;
    if (in) {
      count = 0;
      for (std::string line; std::getline(in, line);) ++count;
    }
    lines[symbolOf(s)] = count;
  }
  return lines;
}

bool isWholeShares(int lines) {
  const int perShare = kDays / kShares;
  return lines >= perShare && lines % perShare == 0 && lines / perShare <= kShares;
}

class RecordConcurrencyTest : public ::testing::TestWithParam<recordmanager::testing::Engine> {
 protected:
  void SetUp() override { recordmanager::testing::makeEmptyRecordFile(GetParam(), "HISTORY.DAT"); }

  pf::testing::ScopedTempDir dir;
};

TEST_P(RecordConcurrencyTest, ExportAllWhileAnImportAddsSeesEachSymbolBeforeOrAfterNeverAMix) {
  std::filesystem::create_directory("charts");
  std::ofstream("CONFIG.DAT") << "TEST,USER,1.0\r\nC," << [&] {
    std::string dos = dir.path() + "/charts";
    for (char& c : dos) c = c == '/' ? '\\' : c;
    return dos;
  }() << "\r\n";
  std::vector<prnexport::PositionRow> positions;
  for (int s = 0; s < kSymbols; ++s) positions.push_back({symbolOf(s), "S"});
  std::string error;
  ASSERT_TRUE(prnexport::writePositionsFile("PORT.DAT", positions, error)) << error;
  for (int share = 0; share < kShares; ++share)
    std::ofstream("share" + std::to_string(share) + ".csv") << historyCsv(share);
  ASSERT_EQ(exitCode(start({pfdata(), "import", "history", "HISTORY.DAT", "share0.csv"}, "log0")),
            0);

  // The imports, one after another, in a process of their own.
  std::string script =
      "for i in 1 2 3 4 5; do \"$0\" import history HISTORY.DAT share$i.csv || exit 1; done";
  pid_t importer = start({"/bin/sh", "-c", script, pfdata()}, "imports.log");
  ASSERT_GT(importer, 0);

  prnexport::HeadlessPrnexport program;
  int exports = 0, whileImporting = 0;
  std::set<int> counts;
  for (bool importing = true; importing; ++exports) {
    importing = waitpid(importer, nullptr, WNOHANG) == 0;
    whileImporting += importing;
    program.exportAll();
    for (const auto& [symbol, lines] : exportedLines(dir.path() + "/charts")) {
      ASSERT_TRUE(isWholeShares(lines))
          << symbol << ": " << lines << " lines in export " << exports;
      counts.insert(lines);
    }
    if (!importing) break;
  }
  std::printf("%d exports, %d while importing, %zu distinct runs\n", exports, whileImporting,
              counts.size());
  EXPECT_GT(whileImporting, 0);
  // Every import is in the file; the last export saw it all.
  EXPECT_EQ(*counts.rbegin(), kDays);
  for (const auto& [symbol, lines] : exportedLines(dir.path() + "/charts")) EXPECT_EQ(lines, kDays);
  // Each import said what it added, and nothing else.
  std::ifstream log("imports.log");
  std::string logText((std::istreambuf_iterator<char>(log)), {});
  std::string summaries;
  for (int i = 1; i < kShares; ++i)
    summaries += "\"HISTORY.DAT\": " + std::to_string(kSymbols * (kDays / kShares)) +
                 " added, 0 replaced, 0 prices rounded to fit\n";
  EXPECT_EQ(logText, summaries);
}

TEST_P(RecordConcurrencyTest, TwoImportsIntoOneNewFileKeepEveryRecordOfBoth) {
  std::ofstream("a.csv") << historyCsv(0);
  std::ofstream("b.csv") << historyCsv(1);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    recordmanager::testing::makeEmptyRecordFile(GetParam(), "HISTORY.DAT");
    ASSERT_FALSE(HasFatalFailure());
    pid_t a = start({pfdata(), "import", "history", "HISTORY.DAT", "a.csv"}, "a.log");
    pid_t b = start({pfdata(), "import", "history", "HISTORY.DAT", "b.csv"}, "b.log");
    ASSERT_EQ(exitCode(a), 0);
    ASSERT_EQ(exitCode(b), 0);
    recordmanager::Status status;
    std::unique_ptr<recordmanager::RecordFile> file =
        recordmanager::openRecordFile("HISTORY.DAT", status);
    ASSERT_TRUE(file) << status;
    std::set<std::string> records;
    std::string_view record, key;
    for (status = file->getGreaterOrEqual(2, "", record, key); status == recordmanager::kOk;
         status = file->getNext(record, key)) {
      records.emplace(record);
    }
    EXPECT_EQ(status, recordmanager::kEndOfFile);
    EXPECT_EQ(records.size(), 2u * kSymbols * (kDays / kShares));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 5);  // no leftovers
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordConcurrencyTest,
                         ::testing::ValuesIn(recordmanager::testing::kEngines),
                         [](const auto& info) {
                           return recordmanager::testing::engineName(info.param);
                         });

}  // namespace
}  // namespace pf
