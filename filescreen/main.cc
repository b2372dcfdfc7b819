// filescreen: the suite's file information screen.
#include <iostream>
#include <string>

#include "filescreen/file_screen.h"
#include "platform/display_adapter.h"
#include "platform/dos_interrupts.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"
#include "platform/terminal_backend.h"

int main() {
  using namespace pf::platform;
  std::string problems;
  const DriveTable drives = DriveTable::fromSetting(problems);
  // A faulty line of the drive setting leaves its letter unmapped; say so
  // before the screen takes over the terminal.
  if (!problems.empty()) std::cerr << "filescreen: " << problems;
  auto backend = TerminalBackend::start("filescreen");
  DisplayAdapter display(!backend->colourCapable());
  HostFileService files(drives);
  Machine machine{display, *backend, files, drives};
  DosInterrupts dos(drives);
  pf::filescreen::runFileScreen(machine, dos);
}
