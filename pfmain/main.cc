// pfmain: the portfolio's positions and prices, and the suite's set-up.
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/command_line.h"
#include "pfmain/pfmain.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"
#include "platform/program_loader.h"
#include "platform/terminal_backend.h"
#include "recordmanager/record_service.h"
#include "suite/new_suite.h"
#include "suite/restore_set.h"

namespace {

constexpr char kHelp[] =
    "usage: pfmain [--help | --version]\n"
    "\n"
    "Keeps the portfolio of the Portfolio Series, run in the directory of\n"
    "the suite's files: sets the suite up (CONFIG.DAT, and the files a suite\n"
    "needs, made where they are missing), adds, changes and deletes\n"
    "positions, takes a day's prices of every listed position, and changes\n"
    "and deletes the records of a symbol's history. Esc returns to the\n"
    "menu (PFMENU).\n";

}  // namespace

int main(int argc, char** argv) {
  // When the option check returns a status, the program ends with it at once; otherwise pfmain
  // runs.
  if (auto status = pf::cli::answerOptions(argc, argv, "pfmain", kHelp)) return *status;
  using namespace pf::platform;
  std::string problems;
  const DriveTable drives = DriveTable::fromSetting(problems);
  // Problems in the drive setting are reported on stderr, but the program still runs with the
  // table it got.
  if (!problems.empty()) std::cerr << "pfmain: " << problems;
  // This comes before the terminal starts and before any record file is read.
  pf::suite::finishInterruptedRestoreAtStart("pfmain");
  std::error_code failed;
  // With the error_code form, a current_path that fails yields an empty path instead of throwing.
  // Today is read from the clock once, at start.
  pf::pfmain::Settings settings{pf::suite::screenImageDirectory(runningProgramDirectory()),
                                std::filesystem::current_path(failed).string(), std::time(nullptr)};
  auto backend = TerminalBackend::start("pfmain");
  // The display is monochrome when the terminal backend cannot show colour.
  DisplayAdapter display(!backend->colourCapable());
  HostFileService files(drives);
  Machine machine{display, *backend, files, drives};
  pf::recordmanager::ResidentRecordManager records;
  // runPfmain never returns, so main needs no return statement.
  pf::pfmain::runPfmain(machine, records, settings);
}
