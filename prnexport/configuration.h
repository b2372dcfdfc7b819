#ifndef PF_PRNEXPORT_CONFIGURATION_H_
#define PF_PRNEXPORT_CONFIGURATION_H_

#include <array>
#include <string>

#include "suite/configuration_items.h"

namespace pf::prnexport {

struct ProgramState;

// The five items of CONFIG.DAT in file order. Items 1 to 3 are read and
// not used.
struct Configuration {
  std::array<std::string, suite::kConfigurationItems> items;

  const std::string& exportDrive() const { return items[3]; }  // letter, no colon
  const std::string& exportDir() const { return items[4]; }    // no "\" at the end
};

inline constexpr const char* kConfigurationFile = "CONFIG.DAT";
inline constexpr std::size_t kMostItemCharacters = suite::kMostItemCharacters;

// Reads the first five items of CONFIG.DAT (current directory) into
// state.configuration under the trap in force, and closes the file, by
// the rules of suite::ConfigurationItemReader. Reading
// an item at the end of the text fails with kInputPastEnd; a missing file
// with kFileNotFound; an item that runs on for more than
// kMostItemCharacters (blanks included) with kBadFileMode, the trap's
// subject naming its line and item. While the file is open its handle is
// in state.configFile.
void readConfiguration(ProgramState& state);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_CONFIGURATION_H_
