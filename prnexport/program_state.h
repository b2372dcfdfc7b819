#ifndef PF_PRNEXPORT_PROGRAM_STATE_H_
#define PF_PRNEXPORT_PROGRAM_STATE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/file_service.h"
#include "platform/machine.h"
#include "prnexport/configuration.h"
#include "prnexport/record_layouts.h"
#include "recordmanager/record_calls.h"
#include "recordmanager/record_service.h"
#include "suite/suite_files.h"

namespace pf::prnexport {

// The list the selection screen leaves for the export: entry 1 (index 0
// here) is "**ALL**", then one 7-character symbol per listed position.
using SymbolList = std::vector<std::string>;
// A 1-based index into a SymbolList, or a count of its entries: signed and
// as wide as any list that fits in memory, so that moving on past the
// last entry of the longest list never wraps.
using ListIndex = std::ptrdiff_t;

inline constexpr const char* kAllSymbols = "**ALL**";
using suite::kHistoryFile;
using suite::kPositionsFile;
inline constexpr std::string_view kSelectionScreen = suite::kSelectionScreenFile;

// An export file on its way: written under a temporary name, then made
// durable and renamed to `path`.
struct ExportFile {
  std::string path;                            // the .PRN file, which failures name
  std::string temporary;                       // its name until then; empty until created
  std::optional<platform::FileHandle> handle;  // until it is closed
};

// Everything prnexport keeps for its whole run, passed to every step.
struct ProgramState {
  ProgramState(platform::Machine& machine, console::Console& console,
               recordmanager::RecordService* recordManager)
      : machine(machine), console(console), recordManager(recordManager) {}
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  platform::Machine& machine;
  console::Console& console;
  // Null when no record manager is resident: every call gives status 20.
  recordmanager::RecordService* recordManager;

  Configuration configuration;

  recordmanager::RecordHandle<HistoryRecord> history{recordManager};     // HISTORY.DAT
  recordmanager::RecordHandle<PositionRecord> positions{recordManager};  // PORT.DAT

  SymbolList symbolList;
  ListIndex selectedIndex = 2;
  std::string screenFile{kSelectionScreen};

  std::optional<platform::FileHandle> configFile;
  // The export file being written, from its creation until it is whole.
  std::optional<ExportFile> exportFile;
  // The export files written whole, in the order written, whose
  // write-back has started: each is made durable and renamed a few files
  // later, or before the export waits for a key or ends.
  std::vector<ExportFile> writtenFiles;
  // How many of writtenFiles, from the first, are being made durable.
  std::size_t filesBeingSynced = 0;

  // Set when an export has left a text on the message line that the
  // selection screen must keep until the user's next key.
  bool holdMessageLine = false;

  // The entries of symbolList, "**ALL**" included.
  ListIndex symbolCount() const { return static_cast<ListIndex>(symbolList.size()); }

  // Performs a file or device operation on `what` under the trap in force.
  template <typename Operation>
  void perform(std::string_view what, Operation&& operation) {
    console.perform(what, std::forward<Operation>(operation));
  }
};

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_PROGRAM_STATE_H_
