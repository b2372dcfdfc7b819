#include "pricing/configuration.h"

namespace pf::pricing {

void readConfiguration(console::Console& console, Configuration& configuration,
                       std::optional<platform::FileHandle>& openFile) {
  platform::FileService& files = console.machine().files;
  const std::string_view name = suite::kConfigurationFile;
  platform::FileHandle handle = 0;
  console.perform(name, [&] { return files.openForReading(name, handle); });
  openFile = handle;
  // Each read is performed under the trap in force, so that a failed read
  // is performed again where it stopped.
  suite::ConfigurationItemReader reader(
      [&](std::size_t maximum, std::string& bytes) { return files.read(handle, maximum, bytes); });
  int number = 0;
  for (auto& item : configuration.items) {
    ++number;
    console.perform(name, [&] { return reader.readItem(item); });
    if (reader.tooLong()) {
      const std::string where = std::string(name) + " line " + std::to_string(reader.line()) +
                                " item " + std::to_string(number) + ": too long";
      console.perform(where, [] { return platform::kBadFileMode; });
    }
  }
  files.close(handle);
  openFile.reset();
}

}  // namespace pf::pricing
