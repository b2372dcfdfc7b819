// Measures the export of "**ALL**" against reading the same history
// records in the same order through the record manager alone.
//
//   prn_export_bench generate DIR RECORDS   a suite of 72 symbols in DIR
//   prn_export_bench compare DIR RUNS       both, alternating, best of RUNS
//   prn_export_bench export DIR             the export once, with peak memory
//   prn_export_bench read DIR               the reading alone, likewise
//
// Output lines are "name value" pairs for the run script.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless_backend.h"
#include "platform/host_file_service.h"
#include "prnexport/export_history.h"
#include "prnexport/headless_prnexport.h"
#include "prnexport/program_run.h"
#include "prnexport/program_state.h"
#include "prnexport/suite_builder.h"
#include "prnexport/symbol_list.h"
#include "recordmanager/open_record_writer.h"
#include "recordmanager/record_layout.h"

namespace {

using namespace pf;

constexpr int kSymbols = 72;

std::string symbolOf(int i) { return "SYM" + std::to_string(100 + i); }

std::string dateOf(int day) {
  // Days from 01-01-1950 in a calendar of 28-day months keeps every date
  // valid and ordered.
  const int year = 1950 + day / (12 * 28);
  const int month = 1 + day / 28 % 12;
  const int dayOfMonth = 1 + day % 28;
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, dayOfMonth, year % 10000);
  return text;
}

// Prices of a daily history: a few thousand distinct values, whole
// numbers and every kind of fraction the suite writes.
std::string priceOf(long r) {
  static const char* const kFractions[] = {"",      " 1/2",  " 1/4",   " 3/4",   " 1/8",  " 3/8",
                                           " 5/8",  " 7/8",  " 1/16",  " 11/16", " 3/32", " 17/32",
                                           " 1/64", " 9/64", " 27/64", " 63/64"};
  const char* fraction = kFractions[r * 13 % 16];
  // A two-digit numerator leaves room for one digit of whole number.
  const long whole = std::strlen(fraction) == 6 ? 1 + r % 9 : 1 + r * 7 % 97;
  return std::to_string(whole) + fraction;
}

int generate(const std::string& dir, long records) {
  std::filesystem::create_directories(dir + "/charts");
  std::string error;
  std::vector<prnexport::PositionRow> positions;
  for (int s = 0; s < kSymbols; ++s) positions.push_back({symbolOf(s), s % 2 ? "S" : "B"});
  if (!prnexport::writePositionsFile(dir + "/PORT.DAT", positions, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  auto writer =
      recordmanager::openRecordWriter(dir + "/HISTORY.DAT", recordmanager::historyLayout(), error);
  if (!writer) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const long perSymbol = (records + kSymbols - 1) / kSymbols;
  for (long r = 0; r < records; ++r) {
    const int s = static_cast<int>(r / perSymbol);
    const int day = static_cast<int>(r % perSymbol);
    const prnexport::HistoryRow row{symbolOf(s),    dateOf(day),    priceOf(r),
                                    priceOf(r + 1), priceOf(r + 2), std::to_string(r % 100000)};
    if (!writer->add(prnexport::historyRecordOf(row), error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  if (!writer->commit(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ofstream(dir + "/CONFIG.DAT") << "BENCH,USER,1.0\r\nC," << [&] {
    std::string dos;
    for (char c : dir + "/charts") dos += c == '/' ? '\\' : c;
    return dos;
  }() << "\r\n";
  return 0;
}

// Reads what the export reads, in the same order and with the same calls.
long readAll(prnexport::ProgramState& state) {
  long count = 0;
  auto& history = state.history;
  for (prnexport::ListIndex i = 2; i <= state.symbolCount(); ++i) {
    auto status = history.getGreaterOrEqual(2, state.symbolList[i - 1] + "00-00-0000");
    const std::string symbol(history.record().symbol());
    while (status == recordmanager::kOk && history.record().symbol() == symbol) {
      ++count;
      status = history.getNext();
    }
  }
  return count;
}

// Wall-clock and processor seconds of one run of `work`.
struct Seconds {
  double wall = 1e30;
  double cpu = 1e30;
};

double processorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Seconds timesOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = processorSeconds();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          processorSeconds() - cpuStart};
}

double secondsOf(const std::function<void()>& work) { return timesOf(work).wall; }

void keepBest(Seconds& best, const Seconds& run) {
  best.wall = std::min(best.wall, run.wall);
  best.cpu = std::min(best.cpu, run.cpu);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void removeExportFiles() {
  for (const auto& file : std::filesystem::directory_iterator("charts")) {
    if (file.path().extension() == ".PRN") std::filesystem::remove(file.path());
  }
}

int compare(int runs) {
  prnexport::HeadlessPrnexport program;
  Seconds bestExport;
  Seconds bestRead;
  long lines = 0;
  for (int run = 0; run < runs; ++run) {
    keepBest(bestRead, timesOf([&] { lines = readAll(program.state); }));
    // Each timed export writes into an empty directory, as a first export
    // does: replacing the last run's files would add the freeing of their
    // pages to the export's time.
    removeExportFiles();
    keepBest(bestExport, timesOf([&] { program.exportAll(); }));
  }
  std::printf(
      "records %ld\nread_seconds %.3f\nexport_seconds %.3f\nratio %.2f\nlines_per_second %.0f\n",
      lines, bestRead.wall, bestExport.wall, bestExport.wall / bestRead.wall,
      lines / bestExport.wall);
  // Processor time leaves out waiting for the disk and for a busy machine.
  std::printf("read_cpu_seconds %.3f\nexport_cpu_seconds %.3f\ncpu_ratio %.2f\n", bestRead.cpu,
              bestExport.cpu, bestExport.cpu / bestRead.cpu);
  return 0;
}

// One pass of `what` ("export" or "read") with the process's peak memory.
int measureOnce(const std::string& what) {
  prnexport::HeadlessPrnexport program;
  const double seconds = secondsOf([&] {
    if (what == "export") program.exportAll();
    if (what == "read") readAll(program.state);
  });
  std::printf("%s_seconds %.3f\npeak_kilobytes %ld\n", what.c_str(), seconds, peakKilobytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "generate" && argc == 4) return generate(argv[2], std::atol(argv[3]));
  if ((command == "compare" || command == "export" || command == "read") && argc >= 3) {
    std::filesystem::current_path(argv[2]);
    return command == "compare" ? compare(argc > 3 ? std::atoi(argv[3]) : 3) : measureOnce(command);
  }
  std::fprintf(stderr,
               "usage: prn_export_bench generate DIR RECORDS | compare DIR [RUNS] | export DIR | "
               "read DIR\n");
  return 2;
}
