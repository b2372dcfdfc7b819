// filescreen: the suite's file information screen.
#include <iostream>
#include <string>

#include "cli/command_line.h"
#include "filescreen/file_screen.h"
#include "platform/display_adapter.h"
#include "platform/dos_interrupts.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"
#include "platform/terminal_backend.h"
#include "suite/restore_set.h"

namespace {

constexpr char kHelp[] =
    "usage: filescreen [--help | --version]\n"
    "\n"
    "Shows the drives and the current directory, and offers the file\n"
    "operations of the suite's data: L lists the suite's files, B backs up\n"
    "CONFIG.DAT, PORT.DAT and HISTORY.DAT, R restores them. Esc returns to\n"
    "the menu (PFMENU).\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto status = pf::cli::answerOptions(argc, argv, "filescreen", kHelp)) return *status;
  using namespace pf::platform;
  std::string problems;
  const DriveTable drives = DriveTable::fromSetting(problems);
  // A faulty line of the drive setting leaves its letter unmapped; say so
  // before the screen takes over the terminal.
  if (!problems.empty()) std::cerr << "filescreen: " << problems;
  pf::suite::finishInterruptedRestoreAtStart("filescreen");
  auto backend = TerminalBackend::start("filescreen");
  DisplayAdapter display(!backend->colourCapable());
  HostFileService files(drives);
  Machine machine{display, *backend, files, drives};
  DosInterrupts dos(drives);
  pf::filescreen::runFileScreen(machine, dos);
}
