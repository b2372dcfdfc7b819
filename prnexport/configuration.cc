#include "prnexport/configuration.h"

#include "prnexport/program_state.h"
#include "suite/configuration_items.h"

namespace pf::prnexport {

void readConfiguration(ProgramState& state) {
  platform::FileHandle handle = 0;
  state.perform(kConfigurationFile,
                [&] { return state.machine.files.openForReading(kConfigurationFile, handle); });
  state.configFile = handle;
  // Each read is performed under the trap in force, so that a failed read
  // is performed again where it stopped.
  suite::ConfigurationItemReader reader([&](std::size_t maximum, std::string& bytes) {
    return state.machine.files.read(handle, maximum, bytes);
  });
  int number = 0;
  for (auto& item : state.configuration.items) {
    ++number;
    state.perform(kConfigurationFile, [&] { return reader.readItem(item); });
    if (reader.tooLong()) {
      const std::string where = std::string(kConfigurationFile) + " line " +
                                std::to_string(reader.line()) + " item " + std::to_string(number) +
                                ": too long";
      state.perform(where, [] { return platform::kBadFileMode; });
    }
  }
  state.machine.files.close(handle);
  state.configFile.reset();
}

}  // namespace pf::prnexport
