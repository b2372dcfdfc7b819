/*
 * Ends prnexport in one of two ways. exitPath closes the two record files and every open file,
 * restores the colours and goes back to the menu. endWithDiagnostics writes the DEVICE and ERROR
 * lines and ends with kFatalExitStatus. On both paths, discardUnfinishedExport closes and deletes
 * every export file that has not yet been renamed, so no temporary file is left behind.
 */
#include "prnexport/program_end.h"

#include "prnexport/number_text.h"
#include "prnexport/program_state.h"
#include "recordmanager/record_manager.h"

namespace pf::prnexport {

void closeOpenFiles(ProgramState& state) {
  if (state.configFile) state.machine.files.close(*state.configFile);
  // Resetting the handle keeps a later closeOpenFiles from closing the same CONFIG.DAT handle a
  // second time.
  state.configFile.reset();
  discardUnfinishedExport(state);
}

namespace {

void discard(platform::FileService& files, const ExportFile& file) {
  if (file.handle) files.close(*file.handle);
  if (!file.temporary.empty()) files.remove(file.temporary);
}

}  // namespace

void discardUnfinishedExport(ProgramState& state) {
  if (state.exportFile) discard(state.machine.files, *state.exportFile);
  state.exportFile.reset();
  for (const ExportFile& file : state.writtenFiles) discard(state.machine.files, file);
  state.writtenFiles.clear();
  // filesBeingSynced counts entries from the front of writtenFiles, so it must go back to zero
  // once that list is empty.
  state.filesBeingSynced = 0;
}

void exitPath(ProgramState& state) {
  state.history.close();
  state.positions.close();
  closeOpenFiles(state);
  state.console.setTextColor(15, 0);
  state.console.returnToMenu(console::LeftMessage::kKept);
}

namespace {
constexpr std::size_t kDeviceNameStop = 14;
}  // namespace

std::string deviceLine(const std::string& device) {
  std::string line = "DEVICE  = " + numberText(0);
  // This rounds the length up to the next multiple of 14. "DEVICE  = " plus " 0 " is 13
  // characters, so the line is padded to 14 and the device starts at column 15. A line of exactly
  // 14 characters would grow to 28, so at least one space always comes before the device.
  line.resize((line.size() / kDeviceNameStop + 1) * kDeviceNameStop, ' ');
  return line + device;
}

std::string errorLine(int errorNumber) { return "ERROR # = " + numberText(errorNumber); }

void endWithDiagnostics(ProgramState& state, int errorNumber) {
  // The lines are kept as well as shown, because endProgram needs them to leave them readable
  // after the screen is gone.
  std::vector<std::string> lines = {deviceLine(state.console.subject()), errorLine(errorNumber)};
  for (const auto& line : lines) state.console.writeText(line, true);
  discardUnfinishedExport(state);
  state.console.endProgram(kFatalExitStatus, std::move(lines));
}

}  // namespace pf::prnexport
