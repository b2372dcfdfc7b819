/*
 * Builds the two diagnostic lines of a fatal stop, shows them, discards any unfinished export and
 * ends the program with them.
 */
#include "prnexport/fatal_end.h"

#include "prnexport/exit_path.h"
#include "prnexport/number_text.h"
#include "prnexport/program_state.h"

namespace pf::prnexport {

namespace {
constexpr std::size_t kDeviceNameStop = 14;
}  // namespace

std::string deviceLine(const std::string& device) {
  std::string line = "DEVICE  = " + numberText(0);
  // Pads to the next multiple of 14 past the text: "DEVICE  = " plus " 0 " is 13 characters, so
  // (13/14+1)*14 = 14.
  line.resize((line.size() / kDeviceNameStop + 1) * kDeviceNameStop, ' ');
  return line + device;
}

std::string errorLine(int errorNumber) { return "ERROR # = " + numberText(errorNumber); }

void endWithDiagnostics(ProgramState& state, int errorNumber) {
  std::vector<std::string> lines = {deviceLine(state.console.subject()), errorLine(errorNumber)};
  for (const auto& line : lines) state.console.writeText(line, true);
  discardUnfinishedExport(state);
  state.console.endProgram(kFatalExitStatus, std::move(lines));
}

}  // namespace pf::prnexport
