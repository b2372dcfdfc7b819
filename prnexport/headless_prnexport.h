#ifndef PF_PRNEXPORT_HEADLESS_PRNEXPORT_H_
#define PF_PRNEXPORT_HEADLESS_PRNEXPORT_H_

#include "console/console.h"
#include "platform/headless_backend.h"
#include "platform/host_file_service.h"
#include "prnexport/configuration.h"
#include "prnexport/export_history.h"
#include "prnexport/program_run.h"
#include "prnexport/program_state.h"
#include "prnexport/symbol_list.h"
#include "recordmanager/record_service.h"

namespace pf::prnexport {

// prnexport's own start-up and export code on a headless machine, in the
// current directory, for measurements and tests that run whole exports:
// CONFIG.DAT read, both record files open and the symbol list read on
// construction.
struct HeadlessPrnexport {
  platform::DisplayAdapter display{false};
  platform::HeadlessBackend backend;
  platform::DriveTable drives;
  platform::HostFileService files{drives};
  platform::Machine machine{display, backend, files, drives};
  console::Console console{machine};
  recordmanager::ResidentRecordManager records;
  ProgramState state{machine, console, &records};

  HeadlessPrnexport() {
    readConfiguration(state);
    openRecordFiles(state);
    readSymbolList(state);
  }
  // Exports **ALL**.
  void exportAll() {
    state.selectedIndex = 1;
    exportHistory(state);
  }
};

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_HEADLESS_PRNEXPORT_H_
